// The least an export can cost for writing: COUNT records of BYTES bytes
// each, handed to the system one write per record through the program's
// OutputFile, as the export hands over its records. Prints the wall-clock
// seconds. Usage: write_floor OUTPUT COUNT BYTES

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_floor OUTPUT COUNT BYTES\n");
        return 2;
    }
    const long count = std::atol(argv[2]);
    const long bytes = std::atol(argv[3]);
    if (count < 0 || bytes <= 0) return 2;
    std::vector<char> record(static_cast<std::size_t>(bytes), 'x');
    const auto start = std::chrono::steady_clock::now();
    platform::OutputFile file;
    if (!file.Create(platform::Utf8ToWide(argv[1]))) return 1;
    for (long i = 0; i < count; ++i)
        if (!file.Write(record.data(), record.size())) return 1;
    file.Close();
    std::printf("%.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
