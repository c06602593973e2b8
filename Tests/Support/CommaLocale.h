#pragma once

// A locale whose decimal separator is a comma, to show that number texts do not follow the
// locale a host may set. Machines often have no such locale installed, so it is compiled from a
// one-category source into a temporary folder with the C library's localedef, once per test
// program. Null when that is not possible (the test then skips).

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

inline locale_t CommaDecimalLocale()
{
    static const locale_t locale = [] {
        char folder[] = "/tmp/zelvo-locale-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return static_cast<locale_t>(0);
        const std::string source = std::string(folder) + "/comma.src";
        const std::string target = std::string(folder) + "/xx_XX.utf8";
        std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        const char* const arguments[] = {"localedef", "-c", "-i", source.c_str(), "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        int status = 0;
        // localedef reports the categories the source leaves out; the locale is made all the same.
        if (posix_spawnp(&child, "localedef", &quiet, nullptr, const_cast<char* const*>(arguments), environ) == 0)
            waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&quiet);
        setenv("LOCPATH", folder, 1);
        const locale_t made = newlocale(LC_NUMERIC_MASK, "xx_XX.utf8", static_cast<locale_t>(0));
        unsetenv("LOCPATH");
        // The locale is read at newlocale; its files are no longer needed.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return made;
    }();
    return locale;
}
