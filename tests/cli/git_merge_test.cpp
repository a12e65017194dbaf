// A real `git merge` of two branches that both changed a list, with `ruru merge` as the merge
// driver configured the way README shows: the changes of both branches end up in the list,
// and a task changed on both branches stops the merge with both versions kept.
#include "tests/cli/cli_fixture.h"

namespace {

using ruru::test::CliTest;
using ruru::test::Quoted;
using ruru::test::ReadBytes;

struct GitMergeTest : CliTest {
    // Runs shell commands in the test folder with a git of its own settings; their exit status.
    int Shell(const std::string& commands)
    {
        const std::string environment =
            "export HOME=" + Quoted(dir.string()) +
            " GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=t@example.org "
            "GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=t@example.org; ";
        const std::string log = Quoted((dir / "shell.log").string());
        const int status = std::system(
            ("cd " + Quoted(dir.string()) + " && (" + environment + commands + ") >>" + log + " 2>&1")
                .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() { return ReadBytes(dir / "shell.log"); }

    // The driver's arguments after "ruru merge", as README's driver line gives them.
    static std::string ReadmeDriverArguments()
    {
        const std::string readme = ReadBytes(std::string(RURU_SOURCE_DIR) + "/README.md");
        const std::string start = "git config merge.ruru.driver \"ruru merge ";
        const auto at = readme.find(start);
        if (at == std::string::npos)
            return "(no driver line in README)";
        const auto from = at + start.size();
        return readme.substr(from, readme.find('"', from) - from);
    }

    // A repository on branch main with a three-task list, the driver set up as README says
    // (or with `driver`'s arguments), and a branch "other" at the same commit.
    void MakeRepository(const std::string& driver = ReadmeDriverArguments())
    {
        const std::string ruru = Quoted(RURU_CLI);
        ASSERT_EQ(Shell("git init -q -b main repo && cd repo && "
                        "echo '*.vlr merge=ruru' > .gitattributes && "
                        "git config merge.ruru.driver " +
                        Quoted(std::string(RURU_CLI) + " merge " + driver) +
                        " && "
                        "cp " +
                        Quoted(ruru::test::FixturePath("garden.vlr")) + " list.vlr && " + ruru +
                        " category add list.vlr Garden && git add . && git commit -q -m start && "
                        "git branch other"),
                  0)
            << Log();
    }

    std::string Rows() { return Ruru({"rows", "repo/list.vlr"}).out; }
};

TEST_F(GitMergeTest, BranchesThatChangedDifferentTasksMergeCleanly)
{
    MakeRepository();
    const std::string ruru = Quoted(RURU_CLI);
    ASSERT_EQ(Shell("cd repo && git checkout -q other && " + ruru +
                    " add list.vlr 'Water the roses' -c Garden -p 3 && " + ruru +
                    " done list.vlr 3 && git commit -q -am 'other: roses, Alpha done' && "
                    "git checkout -q main && " +
                    ruru + " edit list.vlr 1 -t 'Paint door blue' && " + ruru +
                    " category add list.vlr Shed && git commit -q -am 'main: blue door, shed'"),
              0)
        << Log();

    EXPECT_EQ(Shell("cd repo && git merge -q --no-edit other"), 0) << Log();
    EXPECT_EQ(Shell("cd repo && test -z \"$(git status --porcelain)\""), 0) << Log();
    EXPECT_EQ(Shell("cd repo && git rev-parse -q --verify HEAD^2"), 0) << "no merge commit: " << Log();
    const std::string rows = Rows();
    for (const char* row :
         {"Paint door blue\tHome\t2\t\tNo\t\n", "zeta report\tWork\t5\tdue friday\tYes\t/tmp/report.pdf\n",
          "Alpha\tHome\t1\t\tYes\t\n", "Water the roses\tGarden\t3\t\tNo\t\n"})
        EXPECT_NE(rows.find(row), std::string::npos) << row << "\nin:\n" << rows;
    EXPECT_EQ(rows.find("Paint door\t"), std::string::npos) << rows;
    EXPECT_EQ(Ruru({"categories", "repo/list.vlr"}).out, "Home\nWork\nCaf\xe9\nGarden\nShed\n");
}

// README's driver line, and the older one without %P, which names git's temporary file.
class GitConflict : public GitMergeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GitConflict, ATaskChangedOnBothBranchesStopsTheMergeWithBothVersions)
{
    const bool readmeLine = GetParam();
    if (readmeLine) {
        ASSERT_EQ(ReadmeDriverArguments(), "%O %A %B %P");
        MakeRepository();
    } else {
        MakeRepository("%O %A %B");
    }
    const std::string ruru = Quoted(RURU_CLI);
    ASSERT_EQ(Shell("cd repo && git checkout -q other && " + ruru +
                    " edit list.vlr 1 -t 'Paint door green' && git commit -q -am green && "
                    "git checkout -q main && " +
                    ruru + " edit list.vlr 1 -t 'Paint door blue' && git commit -q -am blue"),
              0)
        << Log();

    EXPECT_NE(Shell("cd repo && git merge -q --no-edit other"), 0) << Log();
    EXPECT_EQ(Shell("cd repo && git status --porcelain list.vlr | grep -qx 'UU list.vlr'"), 0) << Log();
    const std::string rows = Rows();
    const auto blue = rows.find("Paint door blue\t");
    const auto green = rows.find("Paint door green\t");
    ASSERT_NE(blue, std::string::npos) << rows;
    ASSERT_NE(green, std::string::npos) << rows;
    EXPECT_LT(blue, green) << "the version of the branch merged into comes first:\n" << rows;
    if (readmeLine) {
        EXPECT_NE(Log().find("1 conflict: both versions kept in list.vlr\n"), std::string::npos) << Log();
        EXPECT_EQ(Log().find(".merge_file"), std::string::npos) << Log();
    }
}

INSTANTIATE_TEST_SUITE_P(DriverLines, GitConflict, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Readme" : "WithoutPath"; });

// Both branches added the list (git's add/add, merged from an empty base): what both hold
// comes once, what one added comes too, and the merge is clean.
TEST_F(GitMergeTest, AListAddedOnBothBranchesHoldsEachTaskOnce)
{
    MakeRepository();
    const std::string ruru = Quoted(RURU_CLI);
    const std::string garden = Quoted(ruru::test::FixturePath("garden.vlr"));
    ASSERT_EQ(
        Shell("cd repo && git rm -q list.vlr && git commit -q -m gone && git branch -f other && "
              "cp " +
              garden + " list.vlr && " + ruru +
              " add list.vlr 'Water the roses' -c Home && git add list.vlr && git commit -q -m roses && "
              "git checkout -q other && cp " +
              garden + " list.vlr && " + ruru + " add list.vlr 'Water the roses' -c Home && " + ruru +
              " add list.vlr 'Buy bulbs' -c Home && git add list.vlr && git commit -q -m bulbs && "
              "git checkout -q main"),
        0)
        << Log();

    EXPECT_EQ(Shell("cd repo && git merge -q --no-edit other"), 0) << Log();
    EXPECT_EQ(Shell("cd repo && test -z \"$(git status --porcelain)\""), 0) << Log();
    EXPECT_EQ(Rows(), "Paint door\tHome\t2\t\tNo\t\n"
                      "zeta report\tWork\t5\tdue friday\tYes\t/tmp/report.pdf\n"
                      "Alpha\tHome\t1\t\tYes\t\n"
                      "menu \xff\tCaf\xe9\t-\tnon-UTF-8 \xfe\tNo\t\n"
                      "Water the roses\tHome\t1\t\tNo\t\n"
                      "Buy bulbs\tHome\t1\t\tNo\t\n");
}

} // namespace
