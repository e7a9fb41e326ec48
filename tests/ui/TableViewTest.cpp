/*
 * Tests TableView row layout, cell reuse, selection, section reloading and separator drawing, with
 * List acting as both data source and delegate. SetUp builds a 440-high table at y 64, registers
 * TextCell under "cell", and gives List a weak pointer back to the table so header buttons can
 * reload their own section. TextCell counts its constructions in a static counter that SetUp
 * resets, which lets a test bound how many cells reuse needed. visibleTexts reads each visible
 * cell's label, so the tests name rows by text of the form "row section.row".
 */
#include "tests/ui/UITest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UIDriver.h"

#include <algorithm>
#include <map>

using namespace platform;

namespace {

// Each construction bumps made; the label at x 10 in the content view carries the row's text that
// visibleTexts reads.
class TextCell : public TableViewCell {
public:
    TextCell(TableViewCellStyle style, const std::string& identifier)
        : TableViewCell(style, identifier)
    {
        ++made;
        label = std::make_shared<Label>(Rect { 10, 0, 200, 40 });
        contentView()->addSubview(label);
    }
    // Shared by every test, hence zeroed in SetUp before the table asks for any cells.
    static inline int made = 0;
    std::shared_ptr<Label> label;
};

// A list of sections of numbered rows, 44 high, each section with a 30-point header
// holding a toggle button (as a question above its answer).
class List : public TableViewDataSource, public TableViewDelegate {
public:
    // One entry per section, holding that section's row count; the default is a single section of
    // 100 rows.
    std::vector<int> rows { 100 };
    std::vector<IndexPath> selected;
    bool headers { false };
    int headerTaps { 0 };
    // lock() yields null once the table is gone, and the header button then only flips the row
    // count.
    std::weak_ptr<TableView> table;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int section) override { return rows[static_cast<std::size_t>(section)]; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& path) override
    {
        // The unchecked cast relies on SetUp having registered TextCell under "cell".
        auto cell = std::static_pointer_cast<TextCell>(tableView.dequeueReusableCell("cell", path));
        cell->label->setText("row " + std::to_string(path.section) + "." + std::to_string(path.row));
        return cell;
    }
    // A height of 0 while headers is false, as in the default single-section list.
    double tableViewHeightForHeaderInSection(TableView&, int) override { return headers ? 30 : 0; }
    std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int section) override
    {
        auto header = std::make_shared<View>(Rect { 0, 0, 320, 30 });
        auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 0, 0, 320, 30 });
        button->setTitle("question " + std::to_string(section));
        // Captures this, so List must outlive the button. The section number is copied into the
        // lambda, so each header toggles only its own section.
        button->addTarget([this, section](Control&) {
            ++headerTaps;
            // Flips the section between 0 and 1 rows, then reloads just that section.
            rows[static_cast<std::size_t>(section)] = rows[static_cast<std::size_t>(section)] ? 0 : 1;
            if (auto t = table.lock())
                t->reloadSections({ section }, TableViewRowAnimation::Fade);
        }, ControlEvent::TouchUpInside);
        header->addSubview(button);
        return header;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path); }
};

class TableViewTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Reset after the base SetUp and before the table is made, so made counts only this test's
        // cells.
        TextCell::made = 0;
        table = std::make_shared<TableView>(Rect { 0, 64, 320, 440 });
        table->registerClass<TextCell>("cell");
        list->table = table;
        table->setDataSource(list);
        table->setDelegate(list);
        window->addSubview(table);
    }
    std::vector<std::string> visibleTexts()
    {
        std::vector<std::string> texts;
        for (auto& cell : table->visibleCells())
            texts.push_back(std::static_pointer_cast<TextCell>(cell)->label->text());
        return texts;
    }
    std::shared_ptr<List> list = std::make_shared<List>();
    std::shared_ptr<TableView> table;
};

}

TEST_F(TableViewTest, OnlyRowsInSightHaveCellsAndScrolledOutCellsAreReused)
{
    auto texts = visibleTexts();
    ASSERT_EQ(texts.size(), 10u); // 440 / 44
    EXPECT_EQ(texts.front(), "row 0.0");
    EXPECT_EQ(texts.back(), "row 0.9");
    // 100 rows of 44 points make 4400 points of content.
    EXPECT_EQ(table->contentSize().height, 4400);

    UIDriver::swipe({ 160, 450 }, { 160, 230 }); // 220 points up: five rows
    texts = visibleTexts();
    // The swipe leaves no momentum: the offset is exactly 220, so rows 5 to 14 fill the 440
    // points.
    EXPECT_EQ(table->contentOffset().y, 220);
    EXPECT_EQ(texts.front(), "row 0.5");
    EXPECT_EQ(texts.back(), "row 0.14");

    // Jumps to the last full screen, 4400 - 440 = 3960, which shows rows 90 to 99.
    table->setContentOffset({ 0, 4400 - 440 });
    texts = visibleTexts();
    EXPECT_EQ(texts.front(), "row 0.90");
    EXPECT_EQ(texts.back(), "row 0.99");
    // The cells that scrolled out came back for the new rows.
    EXPECT_LE(TextCell::made, 11);
    // Cell frames are in content coordinates: row 95 starts at 95 * 44 = 4180.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 95 })->frame().y(), 95 * 44);
    // Row 3 is far above the view and has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 3 }), nullptr);
}

TEST_F(TableViewTest, TapSelectsTheRowUnlessAControlInItTakesTheTap)
{
    ASSERT_TRUE(UIDriver::tap(table->cellForRowAtIndexPath({ 0, 2 })));
    EXPECT_EQ(list->selected, (std::vector<IndexPath> { { 0, 2 } }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 2 })->isSelected());

    // A button that takes no touches leaves the tap to the row.
    auto cell = table->cellForRowAtIndexPath({ 0, 4 });
    int buttonTaps = 0;
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 30, 5, 260, 34 });
    button->addTarget([&](Control&) { ++buttonTaps; }, ControlEvent::TouchUpInside);
    // With interaction off, the button is passed over and the touch falls to the row beneath it.
    button->setUserInteractionEnabled(false);
    cell->addSubview(button);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // Window y 64 + 4 * 44 + 22 = 262 is the middle of row 4 while the table is at offset 0.
    ASSERT_TRUE(UIDriver::tapPoint({ 160, 64 + 4 * 44 + 22 }));
    EXPECT_EQ(list->selected.back(), (IndexPath { 0, 4 }));
    // Selecting row 4 clears the earlier selection of row 2.
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 2 })->isSelected());

    button->setUserInteractionEnabled(true);
    ASSERT_TRUE(UIDriver::tap(button));
    EXPECT_EQ(buttonTaps, 1);
    // The enabled button takes the tap, so no third selection is recorded.
    EXPECT_EQ(list->selected.size(), 2u);

    // A drag that starts on a row scrolls and selects nothing.
    UIDriver::swipe({ 160, 300 }, { 160, 200 });
    // The drag covers 100 points and scrolls the table; the selection list stays at two.
    EXPECT_EQ(list->selected.size(), 2u);
}

TEST_F(TableViewTest, ReloadingOneSectionShowsItsNewRowsBelowItsHeader)
{
    list->rows = { 0, 0, 0 };
    list->headers = true;
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().empty());
    // Three empty sections with 30-point headers stack at 0, 30 and 60.
    EXPECT_EQ(table->rectForHeaderInSection(2).y(), 60);

    auto question1 = UIDriver::findButtonWithTitle(table, "question 1");
    ASSERT_TRUE(UIDriver::tap(question1));
    // The tap sets section 1 to one row and reloads that section, so the list's only visible row
    // is "row 1.0".
    EXPECT_EQ(visibleTexts(), (std::vector<std::string> { "row 1.0" }));
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }).y(), 60);
    // Section 1's new row fills 60 to 104 under its header (30 to 60), pushing header 2 down from
    // 60 to 60 + 44 = 104.
    EXPECT_EQ(table->rectForHeaderInSection(2).y(), 104);
    EXPECT_EQ(table->headerViewForSection(2)->frame().y(), 104);

    // The button is found by title again rather than through question1. This second tap sets the
    // section back to 0 rows.
    ASSERT_TRUE(UIDriver::tap(UIDriver::findButtonWithTitle(table, "question 1")));
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_EQ(list->headerTaps, 2);
}

TEST_F(TableViewTest, PlainTableRulesEmptyRowsUnlessItHasAFooterView)
{
    list->rows = { 2 };
    table->reloadData();
    auto tableLines = [&] {
        RecordingPainter painter;
        painter.record(*window);
        return std::ranges::count_if(painter.entries(), [](const PaintEntry& e) { return e.kind == PaintEntry::Kind::Line && e.isVisible(); });
    };
    // Rows end at 88; the ruling goes on every 44 points to the bottom (440).
    EXPECT_EQ(tableLines(), 8);
    // Any table footer view, even an empty one, stops the ruling of empty rows.
    table->setTableFooterView(std::make_shared<View>());
    EXPECT_EQ(tableLines(), 0);

    // Each row's own separator, with the cell's inset winning over the table's.
    auto cell = table->cellForRowAtIndexPath({ 0, 0 });
    EXPECT_TRUE(cell->showsSeparator());
    // The table's default left inset of 15 leaves a 305-wide line, 0.5 high, along the bottom of
    // the 44-point row.
    EXPECT_EQ(cell->separatorFrame(), (Rect { 15, 43.5, 305, 0.5 }));
    // An empty inset set on the cell overrides the table's inset and widens the line to the full
    // 320.
    cell->setSeparatorInset(EdgeInsets {});
    EXPECT_EQ(cell->separatorFrame(), (Rect { 0, 43.5, 320, 0.5 }));
    // Set on the table, the style hides the separator of a cell that already exists.
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    EXPECT_FALSE(cell->showsSeparator());
}

TEST_F(TableViewTest, TableHeaderFooterAndDisclosureRows)
{
    auto header = std::make_shared<View>(Rect { 0, 0, 10, 50 });
    table->setTableHeaderView(header);
    list->rows = { 1 };
    table->reloadData();
    // The 50-point table header pushes the first row down to 50.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).y(), 50);
    // The header keeps its height but is stretched to the table's 320 width.
    EXPECT_EQ(header->frame(), (Rect { 0, 0, 320, 50 }));

    auto cell = table->cellForRowAtIndexPath({ 0, 0 });
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    // The disclosure indicator narrows the content view to 320 - 8 - 30 = 282.
    EXPECT_EQ(cell->contentView()->frame().width(), 320 - 8 - 30);
    auto texts = UIDriver::textsOnScreen(*window);
    EXPECT_NE(std::ranges::find(texts, std::string("row 0.0")), texts.end());
}
