/*
 * Forks one child per worker, lets each run its share of the job and carries the returned bytes
 * back through temporary files. The parent names a file before each fork, so both processes know
 * the path; the child writes it and exits, and its exit status tells whether the write succeeded.
 * The parent waits for all started children before it reads and deletes the files, in worker
 * order.
 */
#include "tune/workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// A fresh temporary file for one worker's result; its name, or "" when none could be made.
std::string MakeResultFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern =
        std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/ravenmoor-tune-XXXXXX";
    // mkstemp replaces the X's in place, so the pattern becomes the name of the created file.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return "";
    close(fd);
    return pattern;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes the buffer, so a full disk may show only here; it comes first so that a
    // short write still closes the file.
    return std::fclose(file) == 0 && written;
}

bool ReadAll(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool RunWorkers(int workers, const std::function<std::string(int worker)>& job,
                std::vector<std::string>& results, std::string& error) {
    // Zero or negative counts still give one result, from job(0).
    results.assign(workers > 0 ? workers : 1, std::string());
    if (workers <= 1) {
        results[0] = job(0);
        return true;
    }
    std::vector<std::string> files(workers);
    std::vector<pid_t> children;
    bool started = true;
    // Output still buffered would be written again by every child.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int w = 0; w < workers && started; ++w) {
        files[w] = MakeResultFile();
        if (files[w].empty()) {
            error = std::string("Error (can't create a temporary file): ") + std::strerror(errno);
            started = false;
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            error = std::string("Error (can't start a worker process): ") + std::strerror(errno);
            started = false;
            break;
        }
        if (pid == 0) {
            const bool written = WriteAll(files[w], job(w));
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(written ? 0 : 1);  // no exit handlers: they belong to the parent
        }
        children.push_back(pid);
    }
    // After a failed start the children already running are still waited for, but their results
    // are not read.
    bool finished = started;
    for (pid_t child : children) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // Keeps the first error, including one from a failed start.
            if (finished) error = "Error (a worker process failed)";
            finished = false;
        }
    }
    for (int w = 0; w < workers; ++w) {
        // With four workers and a failed fork for worker 2, files 0 to 2 are removed and 3 has no
        // name.
        if (files[w].empty()) continue;
        if (finished && !ReadAll(files[w], results[w])) {
            error = "Error (can't read a worker's result): " + files[w];
            finished = false;
        }
        std::remove(files[w].c_str());
    }
    return finished;
}
