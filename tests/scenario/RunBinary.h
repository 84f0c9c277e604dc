/*
 * Starts a program as a child process, waits for it to end, and hands back its exit code with
 * everything it printed. The child's two output streams go to files in the caller's work folder,
 * which are read back once it has exited. A temporary folder type supplies such a place and
 * deletes it when it goes out of scope, so results must be read before then.
 */
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

// Runs the real game binary and captures its exit code and output.
struct RunResult {
    // Stays -1 when the program could not be spawned.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs any program (an absolute path) with the test's environment.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::filesystem::path& workDir) {
    const auto outFile = workDir / "stdout.txt";
    const auto errFile = workDir / "stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // A second run in the same folder truncates and replaces the first run's output files.
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of all, which must stay unchanged until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    RunResult r;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by signal 9 gives 137, as a shell reports it.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

inline RunResult runBinary(const std::vector<std::string>& args, const std::filesystem::path& workDir) {
    return runProgram(BR_BINARY, args, workDir);
}

// A fresh folder per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp overwrites the X characters in place, so it needs this writable copy.
        std::string tmpl = (std::filesystem::temp_directory_path() / "brscenario-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};
