// The test command's stand-in for libFuzzer's main: feeds every file of the folders (or the
// files) given on the command line to the target once, so that the inputs fuzzing found are
// replayed on every test run, under the test build's sanitizers. Prints one line per folder and
// exits 1 when a folder is missing; a crash or a sanitizer report ends the run as it would
// under the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    int status = 0;
    for (int a = 1; a < argc; ++a)
    {
        std::vector<fs::path> files;
        std::error_code ec;
        if (fs::is_directory(argv[a], ec))
        {
            for (const auto& entry : fs::directory_iterator(argv[a]))
            {
                if (entry.is_regular_file() && entry.path().filename() != "README.md")
                {
                    files.push_back(entry.path());
                }
            }
        }
        else if (fs::is_regular_file(argv[a], ec))
        {
            files.emplace_back(argv[a]);
        }
        else
        {
            std::fprintf(stderr, "%s: no such corpus folder or file\n", argv[a]);
            status = 1;
            continue;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            std::printf("%s\n", file.filename().c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
        std::printf("%s: %zu inputs replayed\n", argv[a], files.size());
    }
    return status;
}
