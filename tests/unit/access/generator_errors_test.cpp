// The generator binary as the build runs it: broken data fails the build
// with a message naming the file and the reference, and writes nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Paths are absolute, so the same string can be passed to the binary and searched for in its
// messages.
std::string fixture(const std::string& name) {
    return std::string(ACCESS_FIXTURES) + "/" + name;
}

// status stays -1 when the process could not be started or did not exit normally.
struct Run {
    int status = -1;
    std::string output;
};

// Runs the generator through the shell with stderr merged into stdout, so output holds every
// message. Arguments are pasted in as given, so callers single-quote their own paths.
Run run_generator(const std::string& arguments) {
    const std::string command = std::string("'") + ACCESS_GEN_BINARY + "' " + arguments + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    // Only a normal exit yields its code. A death by signal counts as -1, which fails both the
    // exit-code 1 and exit-code 2 checks.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

struct Case {
    const char* name;
    std::string inputs;
    // Each substring must appear somewhere in the combined output.
    std::vector<std::string> mentions;
};

TEST(GeneratorBinary, BrokenDataFailsTheBuildNamingFileAndReference) {
    const Case cases[] = {
        {"malformed JSON",
         "--manifest '" + fixture("malformed/manifest.json") + "'",
         {fixture("malformed/manifest.json") + ": malformed JSON", "line 3"}},
        {"unknown reference",
         "--capability '" + fixture("unknown_reference/capability.json") + "' --manifest '" +
             fixture("unknown_reference/widgets.json") + "'",
         {fixture("unknown_reference/widgets.json") + ": unknown reference \"allow-wobble\""}},
        {"cycle across manifests",
         "--manifest '" + fixture("cycle/alpha.json") + "' --manifest '" + fixture("cycle/beta.json") + "'",
         {fixture("cycle/beta.json") + ": reference cycle through \"alpha:default\"",
          "alpha:default -> beta:default -> beta:loop -> alpha:default"}},
        {"missing file",
         "--manifest '" + fixture("no_such_file.json") + "'",
         {fixture("no_such_file.json") + ": cannot be read"}},
    };
    const auto out = std::filesystem::path(testing::TempDir()) / "access_gen_errors";
    std::filesystem::create_directories(out);
    const auto header = out / "tables.h";
    const auto source = out / "tables.cpp";
    for (const auto& c : cases) {
        // Outputs are removed first so the existence check below proves this run wrote nothing,
        // not merely that an earlier one did not.
        std::filesystem::remove(header);
        std::filesystem::remove(source);
        const auto run = run_generator("--namespace t --header '" + header.string() + "' --source '" + source.string() +
                                       "' " + c.inputs);
        // Exit code 1 marks broken data, as opposed to 2 for the usage errors tested below.
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.output;
        for (const auto& mention : c.mentions) {
            EXPECT_NE(run.output.find(mention), std::string::npos) << c.name << ": " << run.output;
        }
        EXPECT_FALSE(std::filesystem::exists(header) || std::filesystem::exists(source)) << c.name;
    }
}

TEST(GeneratorBinary, WritesHeaderAndSourceForGoodData) {
    const auto out = std::filesystem::path(testing::TempDir()) / "access_gen_good";
    std::filesystem::create_directories(out);
    const auto run = run_generator(
        "--namespace demo::acl --header '" + (out / "demo.h").string() + "' --source '" + (out / "demo.cpp").string() +
        "' --capability '" + fixture("roundtrip/capability.json") + "' --manifest '" + fixture("roundtrip/tools.json") +
        "' --manifest '" + fixture("roundtrip/core.json") + "'");
    // ASSERT keeps the file checks from adding noise when the run itself failed.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(out / "demo.h"));
    EXPECT_TRUE(std::filesystem::exists(out / "demo.cpp"));
}

TEST(GeneratorBinary, UsageErrorsAreReported) {
    // The two namespace rows are refused with the same message: one has a part starting with a
    // digit, the other three colons in a row.
    const std::pair<const char*, const char*> cases[] = {
        {"--manifest", "missing value after --manifest"},
        {"--bogus x", "unknown option --bogus"},
        {"--header h --source s", "--namespace, --header and --source are required"},
        {"--namespace 'a::1b' --header h --source s", "is not a C++ namespace name"},
        {"--namespace 'a:::b' --header h --source s", "is not a C++ namespace name"},
    };
    for (const auto& [arguments, message] : cases) {
        const auto run = run_generator(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    }
}

}  // namespace
