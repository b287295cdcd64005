/*
 * Starts the game as a child process and collects its exit status and output. The child sends both
 * streams to files in the run's directory, then replaces itself with the executable; the parent
 * waits for it to end before reading them back.
 */
#include "RunGame.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace gbtest
{

void WriteFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& directory,
                const std::vector<std::string>& environment)
{
    // The names are fixed, so a later run in the same directory overwrites these files, and runs
    // at the same time need separate directories.
    const std::filesystem::path out = directory / "run.out";
    const std::filesystem::path err = directory / "run.err";
    const pid_t pid = fork();
    if (pid == 0)
    {
        // The child: its own output files, the game's arguments, the extra environment.
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so a relative directory still resolves as it does for
        // the parent.
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        if (chdir(directory.c_str()) != 0)
        {
            // _exit skips the exit handlers and stream buffers copied from the test process.
            _exit(126);
        }
        for (const std::string& entry : environment)
        {
            // putenv keeps the pointer itself; the strings last until execv.
            putenv(const_cast<char*>(entry.c_str()));
        }
        std::vector<char*> argv;
        std::string exe = GB_GROUNDBREAK_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies)
        {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    GameRun run;
    // A child killed by a signal gives -1; a failed execv gives 127.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

} // namespace gbtest
