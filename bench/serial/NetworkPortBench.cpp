// Throughput of a port through ser2net on loopback beside a local pseudo-terminal: a socat pair
// whose end A ser2net exports; the same bytes go from a port on end B to a port on end A, and
// then from B to the network port rfc2217://127.0.0.1:PORT, each way. Prints MB/s and the ratio;
// never fails on speed.
#include "serial/Port.h"
#include "tests/serial/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Declared here so posix_spawnp hands each child this process's own environment.
extern char** environ;

namespace {

// Total is an exact multiple of Block: 16 MiB is 4096 writes of 4096 bytes, so the write loop
// never reads past the end of the data.
constexpr std::size_t Total = 16 * 1024 * 1024;
constexpr std::size_t Block = 4096;

// A spawned program, looked up on PATH, that lives as long as this object; pid stays -1 when
// spawning fails, and the destructor then skips it.
struct Child {
    pid_t pid = -1;
    explicit Child(std::vector<std::string> args) {
        std::vector<char*> argv;
        // The pointers go into the strings of `args`, which outlive the posix_spawnp call that
        // reads them.
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid = -1;
    }
    // SIGTERM followed by waitpid both stops the child and reaps it. Because locals die in reverse
    // order, ser2net is stopped before socat.
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Polls up to 500 times, 10 ms apart, so about five seconds, for socat to create its link.
bool waitFor(const std::string& path) {
    for (int i = 0; i < 500 && !exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return exists(path);
}

std::unique_ptr<serial::Port> openPort(const std::string& name) {
    serial::SystemPortProvider ports;
    serial::Status status;
    // 200 tries 10 ms apart give about two seconds. `status` keeps the last failure, and that is
    // what is printed before the process exits.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (auto port = ports.open(name, status))
            return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // ser2net still starting
    }
    std::fprintf(stderr, "cannot open %s: %s\n", name.c_str(), status.text.c_str());
    std::exit(1);
}

// Sends Total bytes from `from` while reading them at `to`; MB/s, or -1 if bytes went missing.
double transfer(serial::Port& from, serial::Port& to) {
    std::vector<std::uint8_t> data(Total);
    // The fixed seed sends identical bytes in every transfer, so the three figures can be
    // compared.
    std::mt19937 random(1);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(random());
    std::size_t received = 0;
    bool same = true;
    const auto start = std::chrono::steady_clock::now();
    std::thread reader([&] {
        std::vector<std::uint8_t> buffer(65536);
        // Each wait allows five seconds for input. A timeout or a failed read ends the thread, and
        // `received` then falls short of Total.
        while (received < Total && to.waitForInput(5000) == serial::WaitResult::Ready) {
            std::size_t n = 0;
            if (!to.read(buffer.data(), buffer.size(), n))
                break;
            // The comparison is bounded by Total, but every byte is counted, so extra bytes push
            // `received` past Total and also make the result -1.
            for (std::size_t i = 0; i < n && received + i < Total; ++i)
                same = same && buffer[i] == data[received + i];
            received += n;
        }
    });
    for (std::size_t at = 0; at < Total; at += Block) {
        std::size_t written = 0;
        // A failed write stops sending; the reader then runs into its five-second wait.
        if (!from.write(data.data() + at, Block, written, 10000))
            break;
    }
    reader.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 16,777,216 bytes in 2 s gives 16.78 / 2 ≈ 8.39 MB/s.
    return received == Total && same ? Total / 1e6 / seconds : -1;
}

} // namespace

int main() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/network-port-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string a = dir + "/a", b = dir + "/b", config = dir + "/ser2net.yaml";
    Child socat({"socat", "PTY,link=" + a + ",rawer", "PTY,link=" + b + ",rawer"});
    if (socat.pid < 0 || !waitFor(a) || !waitFor(b)) {
        std::fprintf(stderr, "socat did not start\n");
        return 1;
    }
    // ser2net listens with telnet and RFC 2217 on this loopback port and drives end A at 115200
    // 8N1.
    const int port = serial::testing::freeLoopbackPort();
    std::ofstream(config) << "connection: &bench\n"
                          << "    accepter: telnet(rfc2217),tcp,127.0.0.1," << port << "\n"
                          << "    connector: serialdev," << a << ",115200n81,local\n";
    double local = 0;
    {
        auto portA = openPort(a);
        auto portB = openPort(b);
        local = transfer(*portB, *portA);
    }
    Child server({"ser2net", "-n", "-u", "-c", config, "-P", dir + "/ser2net.pid"});
    auto remote = openPort("rfc2217://127.0.0.1:" + std::to_string(port));
    auto portB = openPort(b);
    // Both directions reuse the same port on end B, so the bytes of the first transfer have to be
    // drained before the second starts.
    const double toRemote = transfer(*portB, *remote);
    const double fromRemote = transfer(*remote, *portB);
    std::printf("16 MiB of random bytes, 4 KiB writes\n");
    std::printf("local pseudo-terminal pair (socat):   %8.1f MB/s\n", local);
    std::printf("through ser2net, device to network:   %8.1f MB/s  (%.2f of local)\n", toRemote, toRemote / local);
    std::printf("through ser2net, network to device:   %8.1f MB/s  (%.2f of local)\n", fromRemote, fromRemote / local);
    // The ports are closed before the files are removed and before the Child destructors stop
    // ser2net and then socat.
    remote.reset();
    portB.reset();
    std::remove(config.c_str());
    std::remove((dir + "/ser2net.pid").c_str());
    return 0;
}
