// EPD records: the position of the first four fields, then the "bm" and "am" operations read
// and their moves checked.

#include "board/fen.h"
#include "board/position.h"
#include "fuzz_support.h"
#include "records/position_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzEngine();
    const std::string record = InputText(data, size);
    if (SetupFromFen(record)) ComputeKeys(0);
    ParseEpdSolutions(record);
    EpdOperand(record, "id");
    return 0;
}
