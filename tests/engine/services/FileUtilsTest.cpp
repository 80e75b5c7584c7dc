// Paths, atomic writes and property-list reading of FileUtils.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>

#include <plist/plist.h>

#include "ServicesTestSupport.h"

namespace engine::testing {
namespace {

using FileUtilsTest = ServicesTest;

bool isFolder(const std::string& path) {
    return std::filesystem::is_directory(path);
}

// Mirrors the name writeFileAtomically() gives its temporary file, such as "save.dat.tmp-1234" in
// process 1234. The two must change together, or the case that occupies this name would no longer
// make the write fail.
std::string tempNameFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    FileUtils& files = FileUtils::getInstance();
    // Neither "deep" nor "er" exists yet, so the parents have to be made too, and the missing
    // slash is added.
    files.setWritablePath(_folder + "deep/er");
    EXPECT_EQ(files.getWritablePath(), _folder + "deep/er/");
    EXPECT_TRUE(isFolder(_folder + "deep/er"));

    {
        ScopedEnv xdg("XDG_DATA_HOME", (_folder + "xdg").c_str());
        // An empty path asks for the default folder. XDG_DATA_HOME comes first and gets "zantic/"
        // added to it.
        files.setWritablePath("");
        EXPECT_EQ(files.getWritablePath(), _folder + "xdg/zantic/");
        EXPECT_TRUE(isFolder(_folder + "xdg/zantic"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        // With no XDG_DATA_HOME, the default falls back to .local/share under HOME.
        ScopedEnv home("HOME", (_folder + "home").c_str());
        files.setWritablePath("");
        EXPECT_EQ(files.getWritablePath(), _folder + "home/.local/share/zantic/");
        EXPECT_TRUE(isFolder(_folder + "home/.local/share/zantic"));
    }
    {
        // A relative XDG value is no place at all, by the desktop convention: the home folder's applies.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg");
        ScopedEnv home("HOME", (_folder + "home").c_str());
        EXPECT_EQ(FileUtils::getDefaultWritablePath(), _folder + "home/.local/share/zantic/");
    }
}

TEST_F(FileUtilsTest, AnUnusableWritableFolderIsToldOnceAndItsWritesFailQuietly) {
    FileUtils& files = FileUtils::getInstance();
    writeText(pathOf("plain-file"), "x");
    struct Case {
        const char* folder;
        const char* problem;
    };
    // In the first case a parent of the folder is a plain file, in the second the folder's own
    // place is taken by one. Only the start of the second message is fixed.
    const Case cases[] = {{"plain-file/data", "cannot be created: Not a directory"},
                          {"plain-file", "cannot be created: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        clearLog();
        EXPECT_FALSE(files.setWritablePath(pathOf(c.folder)));
        // rfind(text, 0) looks at position 0 alone, so a result of 0 means "starts with". The same
        // idiom is used throughout this file.
        EXPECT_EQ(files.getWritablePathProblem().rfind(c.problem, 0), 0u) << files.getWritablePathProblem();
        // The chooser reports it; the writes that follow add nothing.
        EXPECT_FALSE(files.writeFileAtomically(files.getWritablePath() + "settings.plist", "new"));
        EXPECT_TRUE(getLogLines().empty());
    }
    // Elsewhere a failed write is still news, and a usable folder clears the problem.
    EXPECT_FALSE(files.writeFileAtomically(pathOf("no/such/file"), "new"));
    EXPECT_EQ(getLogLines().size(), 1u);
    EXPECT_TRUE(files.setWritablePath(pathOf("fine")));
    EXPECT_EQ(files.getWritablePathProblem(), "");
    if (::geteuid() != 0) {  // permissions do not stop root
        std::filesystem::create_directory(pathOf("locked"));
        ::chmod(pathOf("locked").c_str(), 0555);
        // The folder exists, so creating it is no obstacle. The refusal shows that the setter also
        // finds out whether the folder can be written to.
        EXPECT_FALSE(files.setWritablePath(pathOf("locked")));
        EXPECT_EQ(files.getWritablePathProblem(), "cannot be written: Permission denied");
        ::chmod(pathOf("locked").c_str(), 0755);
    }
    // FileUtils outlives the test, so it is pointed back at the test's own folder.
    files.setWritablePath(_folder);
}

TEST_F(FileUtilsTest, AssetPathsJoinTheRootOnce) {
    FileUtils& files = FileUtils::getInstance();
    {
        ScopedEnv assets("ZANTIC_ASSETS", "/from/env");
        // An empty root asks for the default, which ZANTIC_ASSETS supplies here.
        files.setAssetRoot("");
        EXPECT_EQ(files.getAssetRoot(), "/from/env");
    }
    files.setAssetRoot("/game/assets");
    EXPECT_EQ(files.fullPathForAsset("sounds/tick2.mp3"), "/game/assets/sounds/tick2.mp3");
    // A root given with its slash must not lead to a double one in the joined path.
    files.setAssetRoot("/game/assets/");
    EXPECT_EQ(files.fullPathForAsset("sounds/tick2.mp3"), "/game/assets/sounds/tick2.mp3");
    EXPECT_EQ(files.fullPathForAsset("/elsewhere/a.png"), "/elsewhere/a.png");
    // The root is shared by the whole process, so the change is undone for the tests that follow.
    files.setAssetRoot("");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndTellsFilesFromFolders) {
    FileUtils& files = FileUtils::getInstance();
    // The length is given because the literal holds a NUL: 6 + 1 + 4 + 1 = 12 bytes. Without it
    // the string would end after "binary".
    const std::string bytes("binary\0data\xff", 12);
    writeText(pathOf("blob"), bytes);
    // Filled beforehand, so that appending to the buffer instead of replacing its content would
    // show.
    std::string read = "stale";
    EXPECT_TRUE(files.readFile(pathOf("blob"), read));
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(files.isFileExist(pathOf("blob")));

    // A folder exists on disk but does not count as a file, and reading it fails like reading an
    // absent one.
    EXPECT_FALSE(files.isFileExist(_folder));
    EXPECT_FALSE(files.isFileExist(pathOf("absent")));
    EXPECT_FALSE(files.readFile(pathOf("absent"), read));
    EXPECT_FALSE(files.readFile(_folder, read));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = pathOf("save.dat");
    // The first version is the longer one on purpose. Writing "second" over it in place without
    // cutting the file would leave " longer first version" behind it.
    ASSERT_TRUE(files.writeFileAtomically(path, "a much longer first version"));
    ASSERT_TRUE(files.writeFileAtomically(path, "second"));
    EXPECT_EQ(readText(path), "second");
    // The exact listing proves that the temporary file is gone, whatever its name was.
    EXPECT_EQ(listFolder(_folder), std::vector<std::string>{"save.dat"});
    EXPECT_TRUE(getLogLines().empty());
}

TEST_F(FileUtilsTest, TheDurabilityHookHearsOfEveryChangeMadeAndOfNoneThatFailed) {
    FileUtils& files = FileUtils::getInstance();
    std::vector<std::string> heard;
    // The hook writes into a local vector, so it must be taken away before the test returns.
    files.setDurabilityHook([&heard](const std::string& path) { heard.push_back(path); });
    const std::string saved = pathOf("save.dat"), moved = pathOf("moved.dat");
    EXPECT_TRUE(files.writeFileAtomically(saved, "one"));
    EXPECT_TRUE(files.renameFile(saved, moved));
    EXPECT_TRUE(files.removeFile(moved));
    // Refused changes leave nothing to copy out.
    EXPECT_FALSE(files.writeFileAtomically(pathOf("no-folder/x.dat"), "x"));
    // The file was renamed away above, so there is no source left and the hook must stay silent.
    EXPECT_FALSE(files.renameFile(saved, moved));
    files.setDurabilityHook({});
    // A write reports its target, a rename the new name, and a removal the name removed.
    EXPECT_EQ(heard, (std::vector<std::string>{saved, moved, moved}));
    clearLog();
}

// One obstacle to an atomic write. Each case gets a folder of its own, so what one leaves behind
// cannot affect the next.
struct FailedWriteCase {
    const char* name;
    // Prepares the folder and returns the path to write to.
    std::function<std::string(const std::string& folder)> prepare;
};

TEST_F(FileUtilsTest, FailedWriteReturnsFalseLogsAndKeepsTheOldFile) {
    const std::vector<FailedWriteCase> cases = {
        {"missing folder", [](const std::string& folder) { return folder + "no/such/folder/file"; }},
        {"target is a folder",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder + "target");
             return folder + "target";
         }},
        {"temporary name taken",
         [](const std::string& folder) {
             writeText(folder + "target", "old");
             // A folder sits on the very name the temporary file needs, so the write must give up
             // while the old target is still whole.
             std::filesystem::create_directory(tempNameFor(folder + "target"));
             return folder + "target";
         }},
    };
    for (const FailedWriteCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        const std::string folder = pathOf(std::string(failure.name) + "/");
        std::filesystem::create_directory(folder);
        const std::string path = failure.prepare(folder);
        // Taken after the obstacle is in place, so the later comparison finds both a leftover
        // temporary file and a lost original.
        const std::vector<std::string> before = listFolder(folder);
        const std::string oldBytes = readText(path);
        clearLog();

        EXPECT_FALSE(FileUtils::getInstance().writeFileAtomically(path, "new"));

        EXPECT_EQ(listFolder(folder), before);
        EXPECT_EQ(readText(path), oldBytes);
        const std::vector<std::string> lines = getLogLines();
        // Exactly one line: the caller learns of the failure from the result, and the log names
        // the file once.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("error: "), std::string::npos);
        EXPECT_NE(lines[0].find(path), std::string::npos);
    }
}

TEST_F(FileUtilsTest, FailedWriteIntoReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    const std::string folder = pathOf("locked/");
    std::filesystem::create_directory(folder);
    writeText(folder + "target", "old");
    ::chmod(folder.c_str(), 0555);
    // The old file itself is writable; it is the folder that bars a new temporary file. Falling
    // back to writing in place would succeed here and break the promise to keep the old content.
    EXPECT_FALSE(FileUtils::getInstance().writeFileAtomically(folder + "target", "new"));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readText(folder + "target"), "old");
    EXPECT_EQ(listFolder(folder), std::vector<std::string>{"target"});
}

TEST_F(FileUtilsTest, ValueMapRoundTripsThroughAnXmlFile) {
    // The values cover what XML has to escape (<, >, & and quotes), an empty string, which must
    // not be dropped, and text beyond ASCII.
    const ValueMap map = {{"name", "a <b> & \"c\""}, {"empty", ""}, {"korean", "\xED\x95\x9C\xEA\xB8\x80"}};
    const std::string path = pathOf("strings.plist");
    ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(map, path));
    // Shows that the file is written as XML and not in the binary format, which the reader would
    // accept as well.
    EXPECT_EQ(readText(path).rfind("<?xml", 0), 0u);
    EXPECT_EQ(FileUtils::getInstance().getValueMapFromFile(path), map);
    EXPECT_TRUE(getLogLines().empty());
}

// Returns a copy, so the library's buffer is released here by the function belonging to its
// format. The root stays the caller's to free.
std::string encode(plist_t root, bool binary) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary) {
        plist_to_bin(root, &bytes, &length);
    } else {
        plist_to_xml(root, &bytes, &length);
    }
    // Built with the length, since the binary form holds zero bytes.
    std::string result(bytes, length);
    binary ? plist_to_bin_free(bytes) : plist_to_xml_free(bytes);
    return result;
}

TEST_F(FileUtilsTest, ValueMapTurnsScalarsToTextAndSkipsContainersInBothFormats) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "text", plist_new_string("hello"));
    plist_dict_set_item(root, "count", plist_new_uint(42));
    plist_dict_set_item(root, "negative", plist_new_uint(static_cast<std::uint64_t>(-3)));
    plist_dict_set_item(root, "ratio", plist_new_real(0.25));
    plist_dict_set_item(root, "on", plist_new_bool(1));
    plist_dict_set_item(root, "off", plist_new_bool(0));
    plist_t nested = plist_new_dict();
    plist_dict_set_item(nested, "inner", plist_new_string("x"));
    // The dictionary, the list and the data block have no place in a map of texts. They are left
    // out of the result without a log line, as the end of the test checks.
    plist_dict_set_item(root, "nested", nested);
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_string("y"));
    plist_dict_set_item(root, "list", list);
    plist_dict_set_item(root, "blob", plist_new_data("zz", 2));

    const ValueMap expected = {{"text", "hello"}, {"count", "42"}, {"negative", "-3"},
                               {"ratio", "0.25"}, {"on", "true"},  {"off", "false"}};
    // One tree is written in both formats and compared with one map, so the format may not show in
    // any value: a real 0.25 stays "0.25" and a boolean becomes "true" or "false".
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        const std::string path = pathOf(binary ? "b.plist" : "x.plist");
        writeText(path, encode(root, binary));
        EXPECT_EQ(FileUtils::getInstance().getValueMapFromFile(path), expected);
    }
    plist_free(root);
    EXPECT_TRUE(getLogLines().empty());
}

TEST_F(FileUtilsTest, UnusablePlistGivesEmptyMapAndOneLineNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> prepare;
        // A missing file gets its line too, but without the "error: " prefix.
        bool isError;
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, false},
        {"empty", [](const std::string& path) { writeText(path, ""); }, true},
        {"garbage", [](const std::string& path) { writeText(path, "not a property list"); }, true},
        {"truncated",
         [](const std::string& path) {
             // Begins as a proper list and breaks off inside a text, so what was read up to there
             // must not be returned as a partial map.
             writeText(path, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b");
         },
         true},
        {"bad binary", [](const std::string& path) { writeText(path, "bplist00\x01\x02\x03"); }, true},
        // libplist would assert on the text, or copy past its end.
        {"NUL in an XML text",
         [](const std::string& path) {
             // The literal holds a NUL, so its 95 bytes are counted out; otherwise the string
             // would end after the "b" and this would be one more truncated list.
             writeText(path, std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"
                                         "<string>b\0c</string></dict></plist>",
                                         95));
         },
         true},
        {"array root",
         [](const std::string& path) {
             // A well-formed list, but its top is an array and a ValueMap needs a dictionary
             // there.
             writeText(path,
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array>"
                       "</plist>");
         },
         true},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, true},
        // Neither may block or be read without end.
        {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, true},
        {"link to an endless device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }, true},
        {"too large",
         [](const std::string& path) {
             writeText(path, "");
             // One byte over the limit. Setting the size makes the file large without a buffer of
             // that length in the test.
             std::filesystem::resize_file(path, FileUtils::kReadLimit + 1);
         },
         true},
        // 3 MB, far under the size limit: libplist would overflow the stack parsing or freeing it.
        {"200000 nested arrays",
         [](const std::string& path) { writeText(path, plistXml("<key>a</key>" + nestedInArrays(200000))); },
         true},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        // The name of the case becomes the file name, so each starts from a path nothing has been
        // written to.
        const std::string path = pathOf(std::string(bad.name) + ".plist");
        bad.prepare(path);
        clearLog();

        EXPECT_TRUE(FileUtils::getInstance().getValueMapFromFile(path).empty());

        const std::vector<std::string> lines = getLogLines();
        // One line for each failure, whichever step found it. A second report from a later step
        // would fail here.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos);
        // Checked both ways: the prefix must be there for an error and absent for a missing file.
        EXPECT_EQ(lines[0].rfind("error: ", 0) == 0, bad.isError) << lines[0];
    }
}

// Objects nested `levels` deep under the top one, ending in a boolean, as XML and as a binary list.
std::pair<std::string, std::string> nestedBothWays(int levels) {
    std::vector<std::string> objects;
    // Object i is an array holding a single reference to object i + 1. References take two bytes,
    // high byte first, because one byte ends at 255: for i = 255 the bytes are 1 and 0.
    for (int i = 0; i < levels; ++i) objects.push_back(bytesOf({0xA1, (i + 1) >> 8, (i + 1) & 0xFF}));
    objects.push_back(bytesOf({0x09}));
    return {"<?xml version=\"1.0\"?><plist version=\"1.0\">" + nestedInArrays(levels) + "</plist>",
            binaryList(objects, 2)};
}

TEST_F(FileUtilsTest, NestingPastTheSameDepthIsRefusedInBothFormats) {
    const FileUtils& files = FileUtils::getInstance();
    // The exact border: 256 levels pass and 257 do not. Both formats must agree on it, or a list
    // could be accepted in one form and refused in the other.
    for (const auto& [levels, accepted] : {std::pair{256, true}, std::pair{257, false}}) {
        const auto [xml, binary] = nestedBothWays(levels);
        for (const std::string& bytes : {xml, binary}) {
            SCOPED_TRACE(std::to_string(levels) + (bytes == xml ? " as XML" : " as binary"));
            clearLog();
            plist_t root = nullptr;
            EXPECT_EQ(files.parsePlist(bytes, "deep.plist", &root), accepted);
            if (!accepted) {
                // at(0) throws when nothing was logged, so a silent refusal fails the test instead
                // of reading past the end.
                EXPECT_NE(getLogLines().at(0).find("nested too deeply"), std::string::npos);
            }
            plist_free(root);
        }
    }
    // What two tokenizers could read as different tags is refused, since the depth is counted on one
    // reading and libplist parses by another.
    for (const char* ambiguous :
         {"<!-- <array> -->", "<string><![CDATA[<array>]]></string>", "<array a=\"</array>\"></array>",
          "<array\"?>", "<array x=/>", "<array></dict></array>"}) {
        SCOPED_TRACE(ambiguous);
        plist_t root = nullptr;
        // A reader that skips comments finds no array in the first example, while one that does
        // not finds one opened and never closed. In the third, the closing tag inside quotes
        // counts or not depending on how attributes are read.
        EXPECT_FALSE(files.parsePlist(plistXml(std::string("<key>a</key>") + ambiguous), "odd.plist", &root));
        plist_free(root);
    }
}

TEST_F(FileUtilsTest, ValuesNotReadAsWrittenAreReported) {
    const auto integer = [](const std::string& text) {
        return plistXml("<key>a</key><integer>" + text + "</integer>");
    };
    // A dictionary of keys 1 and 2 over values 3 and 4, then the objects after it.
    const auto twoKeys = [](const std::string& key1, const std::string& key2) {
        // The two values differ, 1 and 2, so a key named twice really loses one of them.
        return binaryList({bytesOf({0xD2, 1, 2, 3, 4}), key1, key2, bytesOf({0x10, 1}), bytesOf({0x10, 2})});
    };
    const auto int128 = [](std::initializer_list<int> high, std::initializer_list<int> low) {
        // The high eight bytes come first, so the value is high × 2^64 + low. A high half of 1 and
        // a low half of 5 give 2^64 + 5, which cut to 64 bits would be just 5.
        return binaryList(
            {bytesOf({0xD1, 1, 2}), bytesOf({0x51, 'a'}), bytesOf({0x14}) + bytesOf(high) + bytesOf(low)});
    };
    // In XML, -2^63 and 2^64 - 1 are the ends of what is read exactly, and blanks around the
    // digits are allowed; 2^64 is one too many and is reported. A leading zero is reported because
    // 0777 means 777 in decimal but 511 in octal. A proper surrogate pair passes, while a lone
    // half is reported.
    const struct {
        const char* name;
        std::string bytes;
        const char* inexact;  // the start of what is reported; empty when all is read as written
    } cases[] = {
        {"plain integers",
         plistXml("<key>a</key><integer>-9223372036854775808</integer><key>b</key>"
                  "<integer> 18446744073709551615 </integer><key>c</key><integer>0</integer>"),
         ""},
        {"a key twice in XML", plistXml("<key>a</key><integer>1</integer><key>a</key><integer>2</integer>"),
         "a dictionary names a key twice"},
        {"a key twice in a nested XML dictionary",
         plistXml("<key>a</key><dict/><key>b</key><dict><key>c</key><true/><key>c</key><false/></dict>"),
         "a dictionary names a key twice"},
        {"a leading zero", integer("0777"), "the integer \"0777\""},
        {"beyond 2^64", integer("18446744073709551616"), "the integer"},
        {"below -2^64", integer("-18446744073709551615"), "the integer"},
        {"below -2^63", integer("-9223372036854775809"), "the integer"},
        {"trailing text", integer("12abc"), "the integer"},
        {"no digits", integer(""), "the integer"},
        {"a key twice in a binary list", twoKeys(bytesOf({0x51, 'a'}), bytesOf({0x51, 'a'})),
         "the key \"a\" is named twice"},
        {"two keys apart only by a lone surrogate",
         twoKeys(bytesOf({0x62, 0, 'a', 0xD8, 0x00}), bytesOf({0x62, 0, 'a', 0xD8, 0x01})),
         "a text with an unpaired UTF-16 surrogate"},
        {"a surrogate pair", twoKeys(bytesOf({0x62, 0xD8, 0x3D, 0xDE, 0x00}), bytesOf({0x51, 'a'})), ""},
        {"-(2^64 - 1) in 128 bits",
         int128({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 1}),
         "an integer of 128 bits"},
        {"2^64 + 5 in 128 bits", int128({0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 5}),
         "an integer of 128 bits"},
        {"2^64 - 1 in 128 bits",
         int128({0, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plist_t root = nullptr;
        // Filled beforehand, so that a list read exactly as written must clear it.
        std::string inexact = "stale";
        // An inexact value does not make the parse fail. The list is still handed over and the
        // report comes beside it, leaving the decision to the caller.
        ASSERT_TRUE(FileUtils::getInstance().parsePlist(c.bytes, "values.plist", &root, &inexact));
        plist_free(root);
        // Kept apart from the prefix test, because an empty prefix matches any text and would let
        // an unwanted report pass.
        if (c.inexact[0] == '\0') {
            EXPECT_EQ(inexact, "");
        } else {
            EXPECT_EQ(inexact.rfind(c.inexact, 0), 0u) << inexact;
        }
    }
}

TEST_F(FileUtilsTest, OnlyRegularFilesAreReadOrReplaced) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "emscripten's file system reports a FIFO as a regular file";
#endif
    FileUtils& files = FileUtils::getInstance();
    const std::string fifo = pathOf("fifo");
    // Opening a FIFO for plain reading waits until someone writes to it. Nobody does here, so a
    // reader that did not see to the file's kind would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = pathOf("device");
    // The device is reached through a link, so the kind that counts is that of the link's target
    // and not of the link.
    std::filesystem::create_symlink("/dev/null", device);
    const std::string folder = pathOf("folder");
    std::filesystem::create_directory(folder);
    const std::string regular = pathOf("regular");
    // The link is made before its target exists, which is allowed; the next line creates the file
    // it points to.
    std::filesystem::create_symlink(pathOf("target"), regular);
    writeText(pathOf("target"), "old");

    std::string bytes;
    for (const std::string& path : {fifo, device, folder}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(files.readRegularFile(path, bytes).status, FileReadStatus::NotRegular);
        clearLog();
        EXPECT_FALSE(files.writeFileAtomically(path, "new"));
        ASSERT_EQ(getLogLines().size(), 1u);
        EXPECT_NE(getLogLines()[0].find(path), std::string::npos);
    }
    // A write that replaces by renaming could put a regular file in place of the FIFO or the link.
    // Both must still be what they were.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(device));

    // A link to a regular file reads through and is replaced by the new file, the old one untouched.
    EXPECT_TRUE(files.readRegularFile(regular, bytes).isOk());
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(files.writeFileAtomically(regular, "new"));
    EXPECT_EQ(readText(regular), "new");
    EXPECT_EQ(readText(pathOf("target")), "old");

    writeText(pathOf("big"), std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are too many for 99 and fine for 100.
    EXPECT_EQ(files.readRegularFile(pathOf("big"), bytes, 99).status, FileReadStatus::TooLarge);
    // The buffer held "old" from the read above, so a refused read must empty it rather than leave
    // earlier content behind.
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(files.readRegularFile(pathOf("big"), bytes, 100).isOk());
}

TEST_F(FileUtilsTest, ReadPlistFileHandsBackAnyRootAndNullOnFailure) {
    const std::string path = pathOf("frames.plist");
    writeText(path,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>ball.png</key>"
              "<dict><key>x</key><integer>4</integer></dict></dict></dict></plist>");
    plist_t root = nullptr;
    // Unlike the value map, this call keeps nested dictionaries, which the lookup below goes
    // through.
    ASSERT_TRUE(FileUtils::getInstance().readPlistFile(path, &root));
    // The nodes found by key still belong to the root, so only the root is freed.
    plist_t frame = plist_dict_get_item(plist_dict_get_item(root, "frames"), "ball.png");
    std::uint64_t x = 0;
    plist_get_uint_val(plist_dict_get_item(frame, "x"), &x);
    EXPECT_EQ(x, 4u);
    plist_free(root);

    writeText(path, "<array>");
    plist_t stale = plist_new_dict();
    // The pointer starts at a real node, so the failed call has to set it to null itself; a caller
    // could otherwise take the old node for the result.
    root = stale;
    EXPECT_FALSE(FileUtils::getInstance().readPlistFile(path, &root));
    EXPECT_EQ(root, nullptr);
    // The failed call overwrites the pointer without freeing what it pointed to, so the node is
    // still the test's to free.
    plist_free(stale);
}

}  // namespace
}  // namespace engine::testing
