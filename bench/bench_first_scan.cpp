// The whole first scan of a collection, natively: the library update with
// the real readers (walk, open, read, counts, log) on one thread and with
// helper threads reading ahead, against a TagLib scanner that walks the same
// tree and reads the same six tags and the play time of every file, in the
// same run. The contenders run in turn, several rounds, so that a busy
// machine disturbs each alike; with a cold page cache (dropped before every
// run, as root) the disk's own speed is in the figures.
//   bench_first_scan [small|large|<folder>]...
//     small: 100,000 small real files (bench/make_small_collection.sh)
//     large: real-size files, MP3s of a few MB (bench/make_reader_collection.sh)
//   CORVINEL_SCAN_COLD=1          drop the page cache before every run
//   CORVINEL_SCAN_HELPERS=0,3,7   the helper counts to run (0 is one thread)
//   CORVINEL_SCAN_ROUNDS=3        rounds
//   CORVINEL_SCAN_MODERN=0|1      the current tag forms option (default 1)
//   CORVINEL_SCAN_FILES=<n>       the large tree's files (default 1000)
//   CORVINEL_SCAN_TAGLIB=0        the update alone (to count its system calls)
//   CORVINEL_SCAN_NOLOG=1         the update without its log
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "library/library_update.h"
#include "library/read_ahead.h"
#include "readers/reader_dispatch.h"
#include "readers/settings_reader_options.h"
#include "settings/settings.h"

#ifdef CORVINEL_WITH_TAGLIB
#include <fileref.h>
#include <tag.h>
#endif

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::vector<unsigned> HelperCounts() {
    std::vector<unsigned> counts;
    std::stringstream list(EnvOr("CORVINEL_SCAN_HELPERS", "0," + std::to_string(DefaultReadAheadHelpers())));
    for (std::string item; std::getline(list, item, ',');) counts.push_back(static_cast<unsigned>(std::stoul(item)));
    return counts;
}

bool coldAsked = false;
bool coldWorks = false;

// Empties the page cache, so the next run reads from the disk.
void DropCaches() {
    if (!coldAsked) return;
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3" << std::endl;
    coldWorks = static_cast<bool>(drop);
}

// Reads every file once, so a warm run finds the tree in the page cache.
void Warm(const std::string& root) {
    std::vector<char> buffer(1 << 20);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        }
    }
}

struct Scan {
    std::size_t files = 0;  // files taken as tunes
    double seconds = 0;
    double walkSeconds = 0;  // of them, the update's walk (listing the folders)
};

Scan RunUpdate(const std::string& root, const std::string& logs, unsigned helpers, bool modern) {
    static const std::atomic<std::uint8_t> cancel{0};
    Settings settings;  // as a first start leaves them: the log on
    if (std::getenv("CORVINEL_SCAN_NOLOG")) settings.LogLibrary = 0;
    settings.MusicDirectory = root;
    settings.ReadModernTags = modern ? 1 : 0;
    settings.ImageReadModernTags = settings.ReadModernTags;
    const ReaderOptions options = ReaderOptionsOf(settings);
    UpdateCallbacks callbacks;
    callbacks.recognise = [options](platform::FileHandle file, TuneRecord& record, const UserPrompts&) {
        return ReadByExtension(file, record, nullptr, options);
    };
    callbacks.readAheadHelpers = helpers;
    LibraryImage image;
    const auto start = std::chrono::steady_clock::now();
    auto walked = start;
    // The walk ends where the count of files is shown in part 0.
    callbacks.setStatusText = [&](int part, const std::string& text) {
        if (part == 0 && text.rfind("Number of files in directory", 0) == 0) walked = std::chrono::steady_clock::now();
    };
    UpdateLibraryImage(settings, image, cancel, callbacks, logs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {image.tunes.size(), seconds, std::chrono::duration<double>(walked - start).count()};
}

#ifdef CORVINEL_WITH_TAGLIB
// A scanner built on TagLib: every file of the tree, its title, artist,
// album, year, track and genre and its play time.
Scan RunTagLib(const std::string& root) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t tunes = 0, text = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        TagLib::FileRef ref(entry.path().c_str(), true, TagLib::AudioProperties::Average);
        if (ref.isNull() || !ref.tag()) continue;
        const TagLib::Tag* tag = ref.tag();
        text += tag->title().size() + tag->artist().size() + tag->album().size() + tag->genre().size() +
                tag->year() + tag->track();
        if (ref.audioProperties()) text += static_cast<std::size_t>(ref.audioProperties()->lengthInSeconds());
        ++tunes;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (text == 1) std::printf(" ");
    return {tunes, seconds};
}
#endif

std::string TreeOf(const std::string& name) {
    const std::string base = BENCH_TREES_DIR;
    if (name == "small") {
        const std::string dir = base + "/small_collection";
        if (std::system(("'" + std::string(SMALL_COLLECTION_SCRIPT) + "' '" + dir + "' 100000").c_str()) != 0)
            std::exit(1);
        return dir;
    }
    if (name == "large") {
        const std::string dir = base + "/reader_collection";
        const std::string count = EnvOr("CORVINEL_SCAN_FILES", "1000");
        if (std::system(("'" + std::string(READER_COLLECTION_SCRIPT) + "' '" + dir + "' " + count).c_str()) != 0)
            std::exit(1);
        return dir;
    }
    return name;
}

void Measure(const std::string& name) {
    const std::string root = TreeOf(name);
    const std::string logs = BENCH_TREES_DIR "/scan-logs-" + std::to_string(::getpid());
    std::filesystem::create_directories(logs);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) files += entry.is_regular_file();
    const bool modern = EnvOr("CORVINEL_SCAN_MODERN", "1") != "0";
    const int rounds = std::stoi(EnvOr("CORVINEL_SCAN_ROUNDS", "3"));
    const std::vector<unsigned> helpers = HelperCounts();
    if (!coldAsked) Warm(root);

    // Best files per second of each contender over the rounds.
    std::map<std::string, double> best;
    std::map<std::string, std::size_t> tunes;
    auto note = [&](const std::string& who, const Scan& scan, int round) {
        const double rate = static_cast<double>(files) / scan.seconds;
        std::printf("  round %d  %-26s %9.0f files/s  %7.3f s  %zu tunes", round, who.c_str(), rate, scan.seconds,
                    scan.files);
        if (scan.walkSeconds > 0) std::printf("  (walk %.3f s)", scan.walkSeconds);
        std::printf("\n");
        std::fflush(stdout);
        best[who] = std::max(best[who], rate);
        tunes[who] = scan.files;
    };
    std::printf("\n%s: %zu files, %s page cache, current tag forms %s, %u cores\n", root.c_str(), files,
                coldAsked ? "cold" : "warm", modern ? "on" : "off", std::thread::hardware_concurrency());
    for (int round = 1; round <= rounds; ++round) {
#ifdef CORVINEL_WITH_TAGLIB
        if (EnvOr("CORVINEL_SCAN_TAGLIB", "1") != "0") {
            DropCaches();
            note("TagLib scanner", RunTagLib(root), round);
        }
#endif
        for (unsigned h : helpers) {
            DropCaches();
            note(h == 0 ? std::string("update, one thread") : "update, " + std::to_string(h) + " helpers",
                 RunUpdate(root, logs, h, modern), round);
        }
    }
    if (coldAsked && !coldWorks) std::printf("  (the page cache could not be dropped: the runs were warm)\n");
    const double taglib = best.count("TagLib scanner") ? best["TagLib scanner"] : 0;
    const double one = best.count("update, one thread") ? best["update, one thread"] : 0;
    std::printf("  best of %d rounds:\n", rounds);
    for (const auto& [who, rate] : best) {
        std::printf("  %-26s %9.0f files/s", who.c_str(), rate);
        if (taglib > 0) std::printf("  x%.2f TagLib", rate / taglib);
        if (one > 0) std::printf("  x%.2f one thread", rate / one);
        std::printf("\n");
    }
    std::filesystem::remove_all(logs);
}

}  // namespace

int main(int argc, char** argv) {
    coldAsked = EnvOr("CORVINEL_SCAN_COLD", "0") == "1";
    std::vector<std::string> trees;
    for (int i = 1; i < argc; ++i) trees.push_back(argv[i]);
    if (trees.empty()) trees = {"small", "large"};
    for (const std::string& tree : trees) Measure(tree);
    return 0;
}
