#pragma once

#include <functional>

namespace plataforma {

// Lets the system ask the program to end (SIGTERM from a shutdown or a service manager, SIGINT
// from a terminal): `terminar` runs in the event loop, where it can close the windows as a user
// would. A second request while the first is still being served ends the process at once. On
// Windows a shutdown reaches the windows as a close, which Qt already delivers; nothing is
// installed there. Call once, before the first database connection: the Firebird client puts
// its own handler in front and passes the signal on to the one it found.
void alPedirTerminar(std::function<void()> terminar);

}  // namespace plataforma
