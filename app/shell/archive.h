// Opening an archived model (.MOD): the archive program unpacks it, Timer1
// polls the program once a second, and when it has ended the unpacked model
// is rebuilt from its definition text and saved as a model set.
#pragma once

#include <string>

namespace shell {

class Session;

// Starts the unpack of `archivePath` (its program is known to be present):
// closes the model's files, empties the store and switches Timer1 on. When
// the archive program cannot be started the user is told and the timer
// stays off.
void StartArchiveUnpack(Session& s, const std::string& archivePath);

}  // namespace shell
