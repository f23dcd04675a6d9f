#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

// Writes one of the preview's output files whole or not at all. `write` fills a new file in the
// target's own folder (so that renaming it into place is atomic) through the descriptor it is
// given, and returns whether everything was written; only once the new file has been written and
// flushed to the disk does it take the target's name. Until then, and after any failure (a full
// disk, a file size limit, a folder that cannot take a new file), the target stays exactly as it
// was and the new file is removed.
//
// The file gets the permissions that the target had, or for a new target those a newly created
// file gets (0666 less the umask). A target that is a symbolic link is replaced by the file, not
// written through.
bool writeOutputFile(const std::filesystem::path& target, const std::function<bool(int)>& write);

// Writes all of `bytes` to `descriptor`, resuming after short writes and interruptions.
bool writeAllTo(int descriptor, std::string_view bytes);
