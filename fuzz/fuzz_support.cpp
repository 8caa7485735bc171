#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"

void PrepareFuzzEngine() {
    static bool prepared = false;
    if (prepared) {
        ResetEngine();
        OutputEnabled = false;
        return;
    }
    prepared = true;
    char folder[] = "/tmp/ravenmoor-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || !SetProgramFolder(folder) || chdir(folder) != 0) std::abort();
    ResetEngine();
    OutputEnabled = false;
}

std::string InputText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string InputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = InProgramFolder(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}
