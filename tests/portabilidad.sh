#!/usr/bin/env bash
# Only src/platform/ knows the operating system: the rest of src/ must build with MSVC on
# Windows as it does here. Fails listing every POSIX-only header or call, fixed Unix path,
# Unix environment variable, operating-system test or GCC extension found elsewhere in src/.
set -euo pipefail
src=$(cd "$1" && pwd)

patrones=(
    '#[[:space:]]*include[[:space:]]*<(unistd|dlfcn|pwd|grp|fcntl|termios|syslog|poll|spawn|malloc|execinfo|dirent|libgen|glob|fnmatch|netdb|strings)\.h>'
    '#[[:space:]]*include[[:space:]]*<(sys|arpa|netinet|linux)/'
    '#[[:space:]]*include[[:space:]]*<(windows|shlobj|winver|io|direct|process)\.h>'
    '\b(getpid|getppid|getuid|geteuid|fork|vfork|execv[pe]?|execl[pe]?|waitpid|popen|pclose|setenv|unsetenv|putenv|mallopt|usleep|readlink|realpath|mkstemp|mkdtemp|dlopen|dlsym|strcasecmp|strncasecmp)[[:space:]]*\('
    '"/(tmp|proc|dev|etc|usr|var|run|home|opt)(/|")'
    '\b(XDG_[A-Z_]+|HOME|LD_LIBRARY_PATH|FIREBIRD_LOCK|FIREBIRD_TMP|CUPS_SERVER)\b'
    '\b(Q_OS_[A-Z0-9]+|_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER)\b'
    # GCC extensions MSVC does not know
    '\b(__attribute__|__builtin_[a-z_]+|ssize_t|__int128)\b'
    '#[[:space:]]*include[[:space:]]*<cxxabi\.h>'
)

hallazgos=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.h.in' --include='*.ui' \
    "$(IFS='|'; echo "${patrones[*]}")" "$src" | grep -v "^$src/platform/" || true)
if [[ -n $hallazgos ]]; then
    echo "Operating-system code outside src/platform/; move it behind the platform layer:" >&2
    sed "s|^$src/|src/|" <<<"$hallazgos" >&2
    exit 1
fi
