// Writing a file all or nothing, as trip files are saved: the bytes go to a
// temporary file of our own in the same folder (".trakgpx-" + the process id
// + six random characters, removed by an ending signal), which is synced and
// renamed over the destination, and then the folder is synced. Until the
// rename an older file of that name stays as it was, and a failed write
// leaves no temporary behind; what a killed run left is removed by the next
// write into that folder.
#pragma once

#include <string>

// False with one line saying why ("cannot write OUT.gpx: ..."). Only a
// regular file is replaced, and only one its owner may write (a read-only
// file is not); a folder, a device or a FIFO of that name is refused. A
// replaced file keeps its permissions; a new one gets a new file's.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* whyNot);
