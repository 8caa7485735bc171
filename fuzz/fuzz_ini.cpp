// The settings file and the engine profile: any bytes as ravenmoor.ini and as the profile, read
// as the start-up reads them.

#include "fuzz_support.h"
#include "params/parameters.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzEngine();
    InputFile(SettingsFileName(), data, size);
    ReadSettings(false);
    InputFile(ProfilePath(ProfileKind::Normal), data, size);
    ReadProfile(ProfileKind::Normal);
    return 0;
}
