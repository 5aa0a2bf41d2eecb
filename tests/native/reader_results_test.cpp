// Every record and stream report line the readers give for every test file
// and every fuzz corpus file, with the literal and the current tag forms,
// compared with the results kept in tests/reader_results.txt. The kept
// results were written by the readers that mapped every file whole, so any
// change in how the readers reach their bytes must give exactly the same.
//
// To write the file again (only when a rule of the readers changes on
// purpose): CORVINEL_WRITE_READER_RESULTS=1 corvinel_native_tests
//   --gtest_filter=ReaderResults.*
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "readers/audio_report.h"
#include "readers/reader_dispatch.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const char* const kResultsFile = CORVINEL_SOURCE_DIR "/tests/reader_results.txt";

// Bytes outside printable ASCII (and the backslash) as \xNN, so every line
// of the file is plain text and a NUL or a code page byte still shows.
std::string Escaped(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string KeyName(std::uint32_t key) {
    std::string name;
    for (int i = 0; i < 4; ++i) name += static_cast<char>(key >> (8 * i));
    return Escaped(name);
}

// The path as the readers see it: the folder of the file and its own name.
std::string ReaderPath(const fs::path& file) {
    std::string path = file.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

using Vendors = std::vector<std::string>;

// The encoders' names the generators noted beside their files: they are
// kept as "<vendor>", so a newer encoder package changes no kept line.
Vendors NotedVendors(const std::vector<fs::path>& files) {
    Vendors vendors;
    for (const fs::path& file : files) {
        if (file.extension() != ".vendor") continue;
        std::ifstream in(file, std::ios::binary);
        std::string vendor;
        if (std::getline(in, vendor) && !vendor.empty()) vendors.push_back(vendor);
    }
    return vendors;
}

std::string WithoutVendors(std::string line, const Vendors& vendors) {
    for (const std::string& vendor : vendors)
        for (std::size_t at; (at = line.find(vendor)) != std::string::npos;) line.replace(at, vendor.size(), "<vendor>");
    return line;
}

void AppendResults(const fs::path& file, const std::string& label, const Vendors& vendors, std::ostringstream& out) {
    out << "== " << label << "\n";
    platform::FileHandle handle = platform::OpenForSharedRead(ReaderPath(file));
    if (!handle) {
        out << "cannot open\n";
        return;
    }
    std::uint64_t size = 0;
    platform::GetFileSize64(handle, &size);
    for (bool modern : {false, true}) {
        const ReaderOptions options{modern};
        TuneRecord record;
        record.path = ReaderPath(file);
        record.size = static_cast<std::uint32_t>(size);
        const bool accepted = ReadByExtension(handle, record, {}, options);

        TuneRecord any;
        any.path = "C:\\Music\\NoKind";
        any.size = record.size;
        const bool anyAccepted = ReadAnyKind(handle, any, {}, options);

        out << (modern ? "current" : "literal") << ": " << (accepted ? "taken" : "declined")
            << " type=" << record.type << " duration=" << record.duration << " any=" << (anyAccepted ? "taken" : "declined")
            << " type=" << any.type << " duration=" << any.duration << "\n";
        if (!accepted) continue;
        for (const auto& [key, value] : record.tags) out << "  " << KeyName(key) << "=" << Escaped(value) << "\n";
        for (const std::string& line : StreamReportLines(record, options)) out << "  | " << Escaped(WithoutVendors(line, vendors)) << "\n";
    }
    platform::CloseFile(handle);
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string AllResults() {
    std::ostringstream out;
    const fs::path corpus = fs::path(CORVINEL_SOURCE_DIR) / "fuzz" / "corpus";
    const fs::path data = testing_support::TestDataDir();
    const std::vector<fs::path> dataFiles = FilesIn(data);
    const Vendors vendors = NotedVendors(dataFiles);
    for (const fs::path& file : FilesIn(corpus))
        AppendResults(file, "corpus/" + fs::relative(file, corpus).string(), vendors, out);
    for (const fs::path& file : dataFiles) {
        // The play times and encoder names the generators probed are notes
        // for other tests.
        const fs::path ext = file.extension();
        if (ext == ".duration" || ext == ".probe" || ext == ".vendor") continue;
        AppendResults(file, "data/" + fs::relative(file, data).string(), vendors, out);
    }
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ReaderResults, EveryTestAndCorpusFileReadsAsKept) {
    const std::string results = AllResults();
    if (const char* write = std::getenv("CORVINEL_WRITE_READER_RESULTS"); write && *write == '1') {
        std::ofstream(kResultsFile, std::ios::binary) << results;
        GTEST_SKIP() << "wrote " << kResultsFile;
    }
    std::ifstream in(kResultsFile, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << kResultsFile;
    std::stringstream kept;
    kept << in.rdbuf();

    // The first differing line and the file it belongs to, rather than two
    // walls of text.
    const std::vector<std::string> want = Lines(kept.str()), got = Lines(results);
    std::string file;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<end>";
        const std::string g = i < got.size() ? got[i] : "<end>";
        if (w.rfind("== ", 0) == 0) file = w;
        ASSERT_EQ(w, g) << "line " << i + 1 << " of " << file;
    }
}

}  // namespace
