/*
 * Writes a size header and then random bytes in blocks of up to 64 KB through SafeSaveFile. The
 * shorter overload wraps the longer one in the shared percent window. The progress callback can
 * end the loop early, and events are pumped after each block.
 */
#include "foundation/random_test_file.h"

#include <algorithm>
#include <vector>

#include "foundation/progress_windows.h"
#include "foundation/safe_save.h"
#include "platform/event_pump.h"

bool CreateEncodeFile(const std::string& filename, std::int64_t filesize, const TPercentOutProc& progress) {
    if (filesize < 0) filesize = 0;
    bool stopped = false;
    SafeSaveFile(filename, [&](std::ostream& f) {
        unsigned char head[8];
        // Lowest byte first whatever the machine's byte order: size 258 gives 2, 1 and then six
        // zeros.
        for (int i = 0; i < 8; ++i) head[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(filesize) >> (8 * i));
        f.write(reinterpret_cast<const char*>(head), 8);
        std::vector<char> block;
        std::int64_t written = 0;
        while (written < filesize && !stopped) {
            std::int64_t blocksize = std::min<std::int64_t>(65536, filesize - written);
            block.clear();
            for (std::int64_t k = 0; k < blocksize; ++k) {
                // Asked at the start of each block and after every 1000 bytes, so a stop takes
                // effect inside a block.
                if (k % 1000 == 0 && progress && progress(static_cast<double>(written + k) / filesize)) {
                    stopped = true;
                    break;
                }
                block.push_back(static_cast<char>(RandomInteger(256)));
            }
            f.write(block.data(), static_cast<std::streamsize>(block.size()));
            written += static_cast<std::int64_t>(block.size());
            qv::GetEventPump().ProcessMessages();
        }
    });
    // A stop leaves the writer by a normal return, so SafeSaveFile still puts the file in place.
    return !stopped;
}

bool CreateEncodeFile(const std::string& filename, std::int64_t filesize) {
    auto& form = OutProcForm();
    form.Prepare("Генерация файла");
    try {
        bool done = CreateEncodeFile(filename, filesize, form.AsOutProc());
        form.Finish();
        return done;
    } catch (...) {
        // The window must be finished on the error path too.
        form.Finish();
        throw;
    }
}
