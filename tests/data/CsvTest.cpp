/*
 * Checks how CSV text becomes cells, rows and typed records, and which faults are reported on the
 * way. The first tests only split text; the Deserialize tests go on through Read and the sample
 * record Rec, whose field list ties headers to members. Faults are gathered in a DataProblems list
 * passed in by the caller, so a test can look at both the records and the messages. The last tests
 * cover the skill unlock notation and the byte-order mark.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "data/CSVSerializer.h"
#include "data/ChestReader.h"
#include "data/SkillList.h"

using Rows = std::vector<std::vector<std::string>>;

// Inside quotes, a doubled quote and a backslash quote both give one quote, and backslash n gives
// a line break; outside quotes the backslash is an ordinary character. An empty cell at the end of
// a line is dropped, so "a,b," has two cells while "a,,c" keeps three.
TEST(ParseCSV, Dialect) {
    struct Case {
        const char* name;
        const char* text;
        Rows rows;
    };
    const Case cases[] = {
        {"plain", "a,b,c\n1,2,3", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"quoted separator", "x,\"a,b\",y", {{"x", "a,b", "y"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",z", {{"say \"hi\"", "z"}}},
        {"backslash quote", "\"a\\\"b\"", {{"a\"b"}}},
        {"backslash n in quotes", "\"line1\\nline2\"", {{"line1\nline2"}}},
        {"backslash outside quotes", "a\\nb,c", {{"a\\nb", "c"}}},
        {"line break in quotes", "\"two\nlines\",x\ny", {{"two\nlines", "x"}, {"y"}}},
        {"blank lines", "\n\na\n\n\nb\n", {{"a"}, {"b"}}},
        {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"empty middle cell", "a,,c", {{"a", "", "c"}}},
        {"empty last cell dropped", "a,b,\nc", {{"a", "b"}, {"c"}}},
        {"short row", "a,b,c\n1,2", {{"a", "b", "c"}, {"1", "2"}}},
        {"text after closing quote starts a cell", "\"ab\"cd,e", {{"ab", "cd", "e"}}},
        {"quoted empty cell", "\"\",x", {{"", "x"}}},
        {"no final line break", "a", {{"a"}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVSerializer::ParseCSV(c.text, ','), c.rows) << c.name;
}

TEST(ParseCSV, RowsKnowTheLineTheyStartOn) {
    const auto rows = CSVSerializer::ParseCSVRows("h\n\n\"a\nb\"\nc\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[2].line, 5);
}

namespace {

// Defaults such as -1 and "default" differ from the cell values used below, so an untouched member
// can be told from a filled one.
struct Rec {
    int Id = -1;
    int para1 = 0;
    float speed = 0.f;
    bool flag = false;
    std::string text = "default";
    SkillType skill = SkillType::AttackInRange;
    std::vector<int> list;
    // Headers are matched against the names given here. The list is built on the first call and
    // then shared, so the returned reference stays valid.
    static const std::vector<CsvField<Rec>>& CsvFields() {
        static const std::vector<CsvField<Rec>> f{MakeCsvField("Id", &Rec::Id),       MakeCsvField("para1", &Rec::para1),
                                                 MakeCsvField("speed", &Rec::speed), MakeCsvField("flag", &Rec::flag),
                                                 MakeCsvField("text", &Rec::text),   MakeCsvField("skill", &Rec::skill),
                                                 MakeCsvField("list", &Rec::list)};
        return f;
    }
};

// Messages start with the "t.csv" given here. No options are passed, so short rows and absent
// columns pass without a problem.
std::vector<Rec> Read(const std::string& text, DataProblems& problems) {
    return CSVSerializer::Deserialize<Rec>(text, "t.csv", problems);
}

}  // namespace

TEST(Deserialize, BindsHeadersByExactAndNormalisedName) {
    DataProblems problems;
    auto recs = Read("Id,Para 1,SPEED\n7,3,1.5\n", problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Id, 7);
    EXPECT_EQ(recs[0].para1, 3);
    EXPECT_FLOAT_EQ(recs[0].speed, 1.5f);

    // "id" normalises to "id", which is not the field name "Id": the field keeps its default.
    recs = Read("id,para1\n7,3\n", problems);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Id, -1);
    EXPECT_EQ(recs[0].para1, 3);
}

TEST(Deserialize, ShortRowsAndEmptyCellsKeepDefaults) {
    DataProblems problems;
    const auto recs = Read("Id,para1,text\n1,2\n3,,\n", problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].text, "default");
    EXPECT_EQ(recs[1].para1, 0);
    EXPECT_EQ(recs[1].text, "default");
}

TEST(Deserialize, RepeatedHeaderAndMissingTableAreErrors) {
    DataProblems problems;
    Read("Id,Id\n1,2\n", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "t.csv:1:2: header 'Id' appears twice");
    problems.clear();
    EXPECT_TRUE(Read("", problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    // Row 0 marks a fault of the whole table, as empty text has no line to point at.
    EXPECT_EQ(problems[0].row, 0);
}

TEST(Deserialize, CellConversionByFieldType) {
    struct Case {
        const char* header;
        const char* cell;
        bool ok;
    };
    const Case cases[] = {
        {"Id", "42", true},           {"Id", "-3", true},          {"Id", "+3", true},
        {"Id", "3.0", false},         {"Id", " 3", false},         {"Id", "x", false},
        {"Id", "99999999999", false}, {"speed", "1.25", true},     {"speed", "-0.5", true},
        {"speed", "1,5", false},      {"speed", "1.5.2", false},   {"speed", "inf", false},
        {"flag", "TRUE", true},       {"flag", "false", true},     {"flag", "yes", false},
        {"skill", "Poison1", true},   {"skill", "poison1", false}, {"skill", "32", true},
        {"skill", "62", false},       {"list", "1,2,3", true},     {"list", "1,x", false},
        {"text", "anything at all", true},
        // One sign at most, whichever it is.
        {"Id", "+-5", false},         {"Id", "-+5", false},        {"Id", "++3", false},
        {"speed", "+1.5", true},      {"speed", "+-1.5", false},   {"speed", "-+1.5", false},
    };
    for (const Case& c : cases) {
        DataProblems problems;
        // The cell is put in quotes so that a comma stays inside it: "1,2,3" reaches the list
        // field as one cell, and "1,5" is refused as a number instead of being split.
        const std::string text = std::string(c.header) + "\n\"" + c.cell + "\"\n";
        Read(text, problems);
        EXPECT_EQ(problems.empty(), c.ok) << c.header << " = '" << c.cell << "'";
    }
    DataProblems problems;
    // The loop above only looks at whether a problem was reported; this row checks converted
    // values. An enum cell may hold the name or its number, and 32 is Poison1.
    const auto recs = Read("skill,list,flag\n32,\"4,5\",True\n", problems);
    EXPECT_EQ(recs[0].skill, SkillType::Poison1);
    EXPECT_EQ(recs[0].list, (std::vector<int>{4, 5}));
    EXPECT_TRUE(recs[0].flag);
}

TEST(Deserialize, ProblemNamesFileLineColumnAndHeader) {
    DataProblems problems;
    const auto recs = Read("Id,speed\n1,2\n\n2,fast\n", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "t.csv:4:2: column 'speed': 'fast' is not a number");
    // The row is still there with the field at its default.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].Id, 2);
    EXPECT_EQ(recs[1].speed, 0.f);
}

TEST(Deserialize, StrictModeReportsUnboundHeadersAndMissingColumns) {
    DataProblems problems;
    // Strict mode is the final argument, which Read does not offer. Column 0 stands for a field
    // with no column. Messages are searched for singly because Rec has other fields without a
    // column here.
    CSVSerializer::Deserialize<Rec>("Id,sped\n1,2,3\n", "t.csv", problems, {true});
    std::vector<std::string> got;
    for (const auto& p : problems) got.push_back(p.ToString());
    EXPECT_NE(std::find(got.begin(), got.end(), "t.csv:1:2: header 'sped' binds no field"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "t.csv:1:0: no column for the field 'speed'"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "t.csv:2:3: the row has 3 cells, the header 2"), got.end());
}

TEST(Deserialize, NumbersIgnoreTheProcessLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    DataProblems problems;
    const auto recs = Read("speed\n2.5\n", problems);
    // Restored before the assertions, since a failing ASSERT leaves the test at once and later
    // tests would run under the changed locale.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(problems.empty());
    EXPECT_FLOAT_EQ(recs[0].speed, 2.5f);
}

TEST(SkillsLevelUnlock, ParsesPairsAndRejectsBrokenEntries) {
    std::string err;
    // Levels are written from 1 and returned from 0, so 3 becomes 2. Case does not matter for
    // poison1 here, unlike in a table cell.
    const auto skills = TalvexFramework::ParseSkillsLevelUnlock("(HitStun1:1),(poison1:3)", err);
    EXPECT_TRUE(err.empty());
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0], std::make_pair(SkillType::HitStun1, 0));
    EXPECT_EQ(skills[1], std::make_pair(SkillType::Poison1, 2));
    for (const char* bad : {"", "(HitStun1)", "(HitStun1:)", "(:2)", "(Nothing:1)", "(HitStun1:x)", "(HitStun1:1),"}) {
        TalvexFramework::ParseSkillsLevelUnlock(bad, err);
        EXPECT_FALSE(err.empty()) << bad;
    }
}

// A spreadsheet's byte-order mark before the first header is no part of it, in the tables and in
// the reward lists alike.
TEST(ByteOrderMark, TablesAndRewardListsReadAsIfItWereNotThere) {
    DataProblems problems;
    const auto recs = Read("\xEF\xBB\xBFId,para1\n7,3\n", problems);
    // The message is built only when the expectation fails, so problems[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(problems.empty()) << problems[0].ToString();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Id, 7);

    const auto chest = TalvexFramework::ReadModelDataChest(
        "\xEF\xBB\xBF{\"daily_chest\":[{\"IncludeChance\":1,\"ItemList\":\"Gold\",\"MinAmount\":5,\"MaxAmount\":9}]}",
        "dataChest.json", problems);
    EXPECT_TRUE(problems.empty()) << problems[0].ToString();
    ASSERT_TRUE(chest.daily_chest.has_value());
    EXPECT_EQ(chest.daily_chest->at(0).MaxAmount, 9);
}
