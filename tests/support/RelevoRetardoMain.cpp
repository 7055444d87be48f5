// The delaying relay as a program of its own, for scripts that put a network link between the
// benchmarks and the test server:
//     relevo_retardo <server port> <round trip in ms>
// prints the port it listens on, then relays until it is told to stop (SIGTERM or SIGINT).
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "RelevoRetardo.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <server port> <round trip in ms>\n", argv[0]);
        return 2;
    }
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGINT);
    // Blocked before the relay's threads start, so only the wait below receives them.
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);
    prueba::RelevoRetardo relevo(std::atoi(argv[1]), std::atof(argv[2]));
    std::printf("%d\n", relevo.puerto());
    std::fflush(stdout);
    int senal = 0;
    sigwait(&senales, &senal);
    return 0;
}
