/*
 * Checks the keys that WalkMenuKeys gives to menu items, walking a plain in-memory tree through a
 * MenuSource, and also checks how item texts split at the tab into label and shortcut. TreeSource
 * shows each child of a Node as one item. A pop-up gets command id -1 and its own Node as its
 * submenu, so the walker comes back into the same source for nested menus. Keys gathers the key
 * and text reported for each item, in walk order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "i18n/MenuKeys.h"

namespace {

// A menu as a plain tree: an item with children is a pop-up.
struct Node {
    std::u16string text;
    std::int32_t id = 0;
    // A non-empty children list makes the node a pop-up, and TreeSource then ignores its id.
    std::vector<Node> children;
};
Node Item(std::u16string text, std::int32_t id) { return Node{std::move(text), id, {}}; }
Node Popup(std::u16string text, std::vector<Node> children) { return Node{std::move(text), -1, std::move(children)}; }
// A separator has empty text and id 0. In the first test, neither it nor the empty-text item 50004
// shows up among the expected keys.
Node Separator() { return Node{}; }

class TreeSource : public MenuSource {
public:
    std::int32_t ItemCount(void* menu) override { return std::int32_t(static_cast<Node*>(menu)->children.size()); }
    bool ReadItem(void* menu, std::int32_t position, MenuItemView& item) override {
        // The children are indexed with no check, so the walker must pass only positions below
        // ItemCount.
        Node& node = static_cast<Node*>(menu)->children[std::size_t(position)];
        item.text = node.text;
        item.commandId = node.children.empty() ? node.id : -1;
        // The submenu pointer is the child Node itself, so ItemCount and ReadItem work on it
        // unchanged when the walker goes down a level.
        item.submenu = node.children.empty() ? nullptr : &node;
        return true;
    }
};

std::vector<std::pair<std::int32_t, std::u16string>> Keys(Node& root) {
    TreeSource source;
    std::vector<std::pair<std::int32_t, std::u16string>> keys;
    // Of the menu, position, item and key passed to the callback, only the key and the item text
    // are kept.
    WalkMenuKeys(source, &root, [&](void*, std::int32_t, const MenuItemView& item, std::int32_t key) {
        keys.emplace_back(key, item.text);
    });
    return keys;
}

}  // namespace

// A top-level pop-up gets 70000 plus one more than its position in the bar, and command items
// count toward that position. Deeper pop-ups are numbered 71001, 71002 and so on in walk order,
// and command items keep their own ids.
TEST(WalkMenuKeys, NumbersPopupsByTopLevelPositionAndNestedWalkOrder) {
    Node bar = Popup(u"", {
        Popup(u"&File", {Item(u"&Save\tCtrl+S", 40001), Separator(),
                         Popup(u"Sub A", {Item(u"a1", 50001), Popup(u"Sub A.1", {Item(u"deep", 50002)})}),
                         Item(u"E&xit", 40002)}),
        Item(u"&Refresh", 40004),                          // a command directly in the bar
        Popup(u"&View", {Popup(u"Sub B", {Item(u"b1", 50003)}), Item(u"", 50004)}),
    });
    // Sub A, Sub A.1 and Sub B get 71001 to 71003 even though they sit under different top-level
    // pop-ups.
    const std::vector<std::pair<std::int32_t, std::u16string>> expected = {
        {70001, u"&File"}, {40001, u"&Save\tCtrl+S"},
        {71001, u"Sub A"}, {50001, u"a1"}, {71002, u"Sub A.1"}, {50002, u"deep"},
        {40002, u"E&xit"},
        {40004, u"&Refresh"},
        {70003, u"&View"},                                  // position 2, counting the command item
        {71003, u"Sub B"}, {50003, u"b1"},                  // the nested count runs across pop-ups
    };
    EXPECT_EQ(Keys(bar), expected);
}

// Two separate walks over the same shape give the same keys, so the nested counter starts again
// for each walk rather than carrying on.
TEST(WalkMenuKeys, NestedCountStartsAfreshForEachMenu) {
    Node first = Popup(u"", {Popup(u"Popup1", {Popup(u"Inner", {Item(u"x", 1)})})});
    Node second = Popup(u"", {Popup(u"Popup1", {Popup(u"Inner", {Item(u"x", 1)})})});
    EXPECT_EQ(Keys(first), Keys(second));
    // Entry 0 is Popup1 (70001), so entry 1 is Inner, the first nested pop-up.
    EXPECT_EQ(Keys(second)[1].first, 71001);
}

// TextBeforeTab stops at the first tab. TabPart keeps everything from that tab on, tab included,
// and returns an empty string when there is no tab.
TEST(TabSplit, KeepsTheShortcutPartFromTheFirstTab) {
    EXPECT_EQ(TextBeforeTab(u"&Save Selected Items\tCtrl+S"), u"&Save Selected Items");
    EXPECT_EQ(TabPart(u"&Save Selected Items\tCtrl+S"), u"\tCtrl+S");
    EXPECT_EQ(TabPart(u"a\tb\tc"), u"\tb\tc");
    EXPECT_EQ(TextBeforeTab(u"no shortcut"), u"no shortcut");
    EXPECT_EQ(TabPart(u"no shortcut"), u"");
}
