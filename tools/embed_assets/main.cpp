// Build tool: compiles a front end's production output into an asset store.
//   keel_embed_assets <dist-dir> <out.cpp> <function> [<header>]
// Every file under <dist-dir> is stored Brotli-compressed under its key
// ("/index.html", "/assets/..."). Module scripts that HTML pages load from
// files get a global script hash; inline scripts and styles get hashes for
// their page. <out.cpp> defines `std::unique_ptr<keel::AssetStore> <function>()`.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "assets/brotli_decode.h"
#include "compress.h"
#include "digest.h"
#include "page_scan.h"
#include "store_source.h"

namespace fs = std::filesystem;
using namespace keel::embed;

namespace {

// The key is the path relative to the dist directory with '/' separators and a leading '/'; e.g.
// dist/assets/app.js becomes "/assets/app.js". The bytes field holds the whole file.
struct SourceFile {
    std::string key;
    std::string bytes;
};

keel::Result<std::vector<SourceFile>> read_dist(const fs::path& dist) {
    std::error_code error;
    if (!fs::is_directory(dist, error)) return keel::make_error(dist.string() + " is not a directory");
    std::vector<SourceFile> files;
    // The error_code overloads keep the walk from throwing. A listing error ends the loop and is
    // reported after it, and entries that are not regular files are skipped.
    for (fs::recursive_directory_iterator it(dist, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const auto size = it->file_size(error);
        // If file_size failed, the buffer stays empty and the check below reports the file.
        std::string bytes(error ? 0 : size, '\0');
        std::ifstream in(it->path(), std::ios::binary);
        if (error || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            return keel::make_error("cannot read " + it->path().string());
        }
        files.push_back({"/" + it->path().lexically_relative(dist).generic_string(), std::move(bytes)});
    }
    if (error) return keel::make_error("cannot list " + dist.string() + ": " + error.message());
    // Sorting by key makes the output independent of the order the directory is listed in.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return files;
}

const SourceFile* find_file(const std::vector<SourceFile>& files, const std::string& key) {
    const auto found = std::find_if(files.begin(), files.end(), [&key](const SourceFile& f) { return f.key == key; });
    return found == files.end() ? nullptr : &*found;
}

// A module script that resolves to a file in the output enters the global list once, however many
// pages load it. Inline script and style text is hashed per page, with the flag true for scripts
// and false for styles.
keel::Result<void> add_page_hashes(const std::vector<SourceFile>& files, const SourceFile& page, StoreTables& tables,
                                   std::set<std::string>& hashed_scripts) {
    const PageScan scan = scan_page(page.bytes);
    for (const std::string& src : scan.module_script_srcs) {
        const auto key = resolve_asset_key(page.key, src);
        if (!key) continue;  // loaded from elsewhere; not ours to hash
        const SourceFile* script = find_file(files, *key);
        // A local src that names no output file fails the build rather than leaving the script
        // unhashed.
        if (script == nullptr) return keel::make_error(page.key + " loads " + src + ", which is not in the output");
        if (hashed_scripts.insert(*key).second)
            tables.global_hashes.push_back({true, csp_sha256_source(script->bytes)});
    }
    std::vector<HashEntry> own;
    for (const std::string& text : scan.inline_scripts) own.push_back({true, csp_sha256_source(text)});
    for (const std::string& text : scan.inline_styles) own.push_back({false, csp_sha256_source(text)});
    // Pages without inline scripts or styles get no per-page entry.
    if (!own.empty()) tables.page_hashes.emplace(page.key, std::move(own));
    return {};
}

keel::Result<StoreTables> build_tables(const std::vector<SourceFile>& files) {
    StoreTables tables;
    std::set<std::string> hashed_scripts;
    for (const SourceFile& file : files) {
        auto compressed = brotli_compress_best(file.bytes);
        if (!compressed) return keel::make_error(file.key + ": " + compressed.message());
        // The store decodes into a buffer of exactly the recorded size; prove now that it can.
        const auto round_trip = keel::brotli_decode_exact(*compressed, file.bytes.size());
        if (!round_trip || !std::equal(round_trip->begin(), round_trip->end(), file.bytes.begin())) {
            return keel::make_error(file.key + ": compressed data does not decode to the file");
        }
        // The uncompressed size is stored with the compressed bytes; it is the size the round trip
        // above was checked against.
        tables.files.push_back({file.key, std::move(*compressed), file.bytes.size()});
        // Pages are recognized only by the ".html" suffix. Since files is sorted, global hashes
        // appear in key order of the pages that first load each script.
        if (file.key.ends_with(".html")) KEEL_TRY(add_page_hashes(files, file, tables, hashed_scripts));
    }
    return tables;
}

}  // namespace

int main(int argc, char** argv) {
    // The program takes three arguments, plus an optional header.
    if (argc < 4 || argc > 5) {
        std::cerr << "usage: keel_embed_assets <dist-dir> <out.cpp> <function> [<header>]\n";
        return 2;
    }
    const auto files = read_dist(argv[1]);
    if (!files) {
        std::cerr << "keel_embed_assets: " << files.message() << "\n";
        return 1;
    }
    // The dist root must contain index.html; files only in subdirectories do not count.
    if (!find_file(*files, "/index.html")) {
        std::cerr << "keel_embed_assets: " << argv[1] << " has no index.html\n";
        return 1;
    }
    const auto tables = build_tables(*files);
    if (!tables) {
        std::cerr << "keel_embed_assets: " << tables.message() << "\n";
        return 1;
    }
    // When no header argument is given, an empty string is passed.
    const std::string source = write_store_source(*tables, argv[3], argc == 5 ? argv[4] : "");
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    // Closing first makes the final flush's failure visible in the stream state checked here.
    if (!out) {
        std::cerr << "keel_embed_assets: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
