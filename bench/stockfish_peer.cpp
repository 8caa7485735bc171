/*
 * Runs another engine as a child process whose standard input and output are joined to two pipes.
 * Start must come first, since it sets up the descriptors that Send and WaitFor use. WaitFor
 * blocks until the wanted line arrives or the stream ends.
 */
#include "stockfish_peer.h"

#include <sys/wait.h>
#include <unistd.h>

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* FindStockfish() {
    for (const char* candidate : {"/usr/games/stockfish", "/usr/bin/stockfish"})
        if (access(candidate, X_OK) == 0) return candidate;
    return nullptr;
}

bool Stockfish::Start(const char* program, std::initializer_list<const char*> setup) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    Pid = fork();
    if (Pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit ends the child without flushing stdio buffers
        // copied from the parent.
        _exit(127);
    }
    // The parent drops the child's ends: with out[1] open here, reading would never meet end of
    // file.
    close(in[0]);
    close(out[1]);
    ToEngine = in[1];
    FromEngine = fdopen(out[0], "r");
    Send("uci");
    Send("setoption name Threads value 1");
    for (const char* line : setup) Send(line);
    Send("isready");
    return WaitFor("readyok");
}

void Stockfish::Send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(ToEngine, text.data(), text.size()) < 0) return;
}

bool Stockfish::WaitFor(const std::string& prefix,
                        const std::function<void(const std::string&)>& seen) {
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, FromEngine)) {
        const std::string line(buffer);
        if (seen) seen(line);
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

void Stockfish::Stop() {
    if (Pid <= 0) return;
    Send("quit");
    close(ToEngine);
    std::fclose(FromEngine);
    waitpid(Pid, nullptr, 0);
}
