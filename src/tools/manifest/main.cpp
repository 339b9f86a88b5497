// Publishes a content group for the content host: writes its manifest, listing each bundle with its size and
// SHA-256, and the manifest's Ed25519 signature beside it. The secret key is read from a file and never printed.

#include "platform/content/ContentFiles.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Status 2 means that the input or a file was refused with a message; status 1 is kept for
// exceptions that reach main.
constexpr int badUsage = 2;
constexpr int unforeseenFailure = 1;
constexpr size_t secretKeyDigits = 64;

// Binary mode keeps the bytes as they are on disk, which the size and hash of a bundle depend on.
// Nothing is returned when the file cannot be opened.
std::optional<std::string> ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

bool WriteWhole(const fs::path& path, const std::string& data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << data;
    // The flush comes before the test because a full disk may show only when buffered bytes are
    // written out.
    return bool(file.flush());
}

int Fail(const std::string& why) {
    std::cerr << "dovecroft-sign-manifest: " << why << "\n";
    return badUsage;
}

// Reads the options, then writes and signs the manifest; returns the exit status.
int SignManifest(int argc, char** argv) {
    CLI::App app("Writes and signs the manifest of a content group for the content host");
    std::string keyFile, group, outFolder;
    int version = 0;
    bool printPublic = false;
    std::vector<std::string> bundles;
    app.add_option("--key", keyFile, "File with the secret signing key, 64 hexadecimal digits")->required();
    app.add_flag("--public", printPublic, "Print the public key for the game's config and stop");
    app.add_option("--group", group, "The group's name, as the game knows it");
    app.add_option("--version", version, "The group's new version, above the installed one");
    app.add_option("--out", outFolder, "Where manifest.json and manifest.sig go");
    app.add_option("bundles", bundles, "The group's bundle files");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports a request for help as a parse error too; its exit prints the text and
        // gives 0 for help, which is passed on as success.
        return app.exit(error) == 0 ? 0 : badUsage;
    }

    const auto keyText = ReadWhole(keyFile);
    if (!keyText)
        return Fail(fmt::format("cannot read the key file {}", keyFile));
    // A trailing line break is dropped: 64 digits and "\n" have their last digit at index 63, so
    // 64 characters stay. For a blank file the search gives npos, npos + 1 wraps to 0, and the key
    // is empty and refused below.
    const std::string key = keyText->substr(0, keyText->find_last_not_of(" \r\n\t") + 1);
    if (key.size() != secretKeyDigits || !ContentFiles::FromHex(key))
        return Fail("the key file does not hold 64 hexadecimal digits");
    // Needs the key alone, so it is answered before the group options are checked.
    if (printPublic) {
        std::cout << ContentFiles::PublicKeyOf(key) << "\n";
        return 0;
    }
    // An omitted --version stays 0 and is refused here.
    if (group.empty() || version < 1 || outFolder.empty() || bundles.empty())
        return Fail("--group, a --version of 1 or more, --out and at least one bundle are needed");

    ContentManifest manifest{group, version, {}};
    for (const std::string& bundle : bundles) {
        const auto data = ReadWhole(bundle);
        if (!data)
            return Fail(fmt::format("cannot read {}", bundle));
        // The manifest keeps the bare file name: "build/a.bundle" is listed as "a.bundle".
        manifest.bundles.push_back(
            {fs::path(bundle).filename().string(), static_cast<int64_t>(data->size()), ContentFiles::Sha256Hex(*data)});
    }
    const std::string text = manifest.ToJson();
    std::string error;
    // The text is parsed back before anything is written, so a manifest that the parser rejects
    // leaves no files.
    if (!ContentManifest::Parse(text, &error))
        return Fail(fmt::format("the manifest would not be read back: {}", error));
    std::error_code failed;
    // An error here is not reported by itself; the writes below then fail and are.
    fs::create_directories(outFolder, failed);
    // The signature covers exactly the string written as the manifest, so both must come from the
    // same `text`.
    if (!WriteWhole(fs::path(outFolder) / "manifest.json", text) ||
        !WriteWhole(fs::path(outFolder) / "manifest.sig", ContentFiles::Sign(text, key) + "\n"))
        return Fail(fmt::format("cannot write into {}", outFolder));
    std::cout << fmt::format("{} version {}: {} bundles, {} bytes\n", group, version, manifest.bundles.size(),
                             manifest.TotalSize());
    return 0;
}

} // namespace

// A failure that nothing above foresaw ends the program with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return SignManifest(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft-sign-manifest: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "dovecroft-sign-manifest: an unknown error stopped it\n");
    }
    return unforeseenFailure;
}
