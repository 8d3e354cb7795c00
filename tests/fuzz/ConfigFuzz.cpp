// Configuration text: written as the configuration file of the current folder and
// read as at start. A missing key ends the read through the exit seam and a
// malformed number with EConvertError; anything else must read through.
#include "FuzzSupport.h"

#include "data/Config.h"
#include "data/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        QuietSeams();
        return true;
    }();
    (void)ready;

    WriteFuzzFile(QString::fromLatin1(ConfigFileName), data, size);
    try {
        ReadConfig();
    } catch (const ProcessExit&) {
    } catch (const EConvertError&) {
    }
    return 0;
}
