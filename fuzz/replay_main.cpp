// Runs each file named on the command line (a directory: each file in it, in name order) once through
// the target's LLVMFuzzerTestOneInput, without libFuzzer, so the corpora replay with any compiler: the
// unit test build, the mutation check and the coverage build use it. Exits nonzero when a file cannot
// be read; a broken invariant aborts as it does under libFuzzer.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

std::vector<std::string> Files(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {path};
    std::vector<std::string> files;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string full = path + "/" + name;
            if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(full);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int runs = 0;
    for (int a = 1; a < argc; ++a) {
        for (const std::string& file : Files(argv[a])) {
            std::vector<uint8_t> data;
            if (!ReadFile(file, data)) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 2;
            }
            // A copy of exactly the file's size, so a read past the input is a heap overflow.
            std::vector<uint8_t> exact(data);
            exact.shrink_to_fit();
            LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
            ++runs;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    return 0;
}
