/*
 * Checks the registry of named virtual axes and buttons, and the virtual pointer position. Values
 * go in either by name through the static setters or through a registered axis or button object,
 * and come back out by name. Reading is not free of side effects: asking for an unknown name
 * creates its entry, and several tests build on that. Axes and buttons treat a taken name
 * differently, since a later axis replaces the earlier one while a later button is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/controls/VirtualInputManager.h"
#include "tests/support/FlightFixture.h"

using VIM = VirtualInputManager;

class VirtualInputManagerTest : public FlightFixture {};

TEST_F(VirtualInputManagerTest, ReadingOrSettingAnUnknownNameCreatesTheEntry) {
    EXPECT_FALSE(VIM::AxisExists("Mouse X"));
    EXPECT_EQ(VIM::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(VIM::AxisExists("Mouse X"));

    EXPECT_FALSE(VIM::GetButton("Fire1"));
    EXPECT_TRUE(VIM::ButtonExists("Fire1"));

    struct Case {
        void (*set)(std::string_view);
        float expected;
    };
    for (Case c : {Case{VIM::SetAxisPositive, 1.0f}, Case{VIM::SetAxisNegative, -1.0f}, Case{VIM::SetAxisZero, 0.0f}}) {
        // Clearing first makes every setter meet an unknown name, so each has to create the axis
        // itself.
        VIM::Clear();
        c.set("Horizontal");
        ASSERT_TRUE(VIM::AxisExists("Horizontal"));
        EXPECT_EQ(VIM::GetAxis("Horizontal"), c.expected);
    }
}

TEST_F(VirtualInputManagerTest, NamesCompareExactly) {
    VIM::SetAxisPositive("Horizontal");
    // The two misses create axes of their own at 0 and leave the value of Horizontal untouched.
    EXPECT_EQ(VIM::GetAxis("horizontal"), 0.0f);
    EXPECT_EQ(VIM::GetAxis("Horizontal "), 0.0f);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 1.0f);
}

TEST_F(VirtualInputManagerTest, NamesAreListedInNameOrderWhateverTheRegistrationOrder) {
    for (const char* name : {"Vertical", "Mouse X", "Horizontal", "Mouse Y"}) VIM::SetAxis(name, 0.5f);
    VIM::SetButtonDown("Jump");
    // Merely reading Fire1 is enough to put it in the list.
    VIM::GetButton("Fire1");
    EXPECT_EQ(VIM::AxisNames(), (std::vector<std::string>{"Horizontal", "Mouse X", "Mouse Y", "Vertical"}));
    EXPECT_EQ(VIM::ButtonNames(), (std::vector<std::string>{"Fire1", "Jump"}));
    // The explicit string_view picks an overload other than the one for character pointers, which
    // the null case further down uses.
    VIM::UnRegisterVirtualAxis(std::string_view("Mouse X"));
    EXPECT_EQ(VIM::AxisNames(), (std::vector<std::string>{"Horizontal", "Mouse Y", "Vertical"}));
}

TEST_F(VirtualInputManagerTest, RegisteringUnderATakenNameReplacesTheEarlierAxis) {
    auto first = std::make_shared<VirtualAxis>("Vertical");
    VIM::RegisterVirtualAxis(first);
    first->Update(0.5f);
    EXPECT_EQ(VIM::GetAxis("Vertical"), 0.5f);

    auto second = std::make_shared<VirtualAxis>("Vertical");
    VIM::RegisterVirtualAxis(second);
    // The holder of the replaced axis can still write to it, but the name now leads to the second
    // object, whose value is still 0.
    first->Update(0.9f);
    EXPECT_EQ(VIM::GetAxis("Vertical"), 0.0f) << "writes through the replaced axis must not reach readers";
    second->Update(-0.25f);
    EXPECT_EQ(VIM::GetAxis("Vertical"), -0.25f);
    EXPECT_EQ(VIM::VirtualAxisReference("Vertical"), second);
}

TEST_F(VirtualInputManagerTest, RemovingAnAxisUnregistersItsName) {
    auto axis = std::make_shared<VirtualAxis>("Mouse Y");
    VIM::RegisterVirtualAxis(axis);
    axis->Update(0.75f);
    axis->Remove();
    EXPECT_FALSE(VIM::AxisExists("Mouse Y"));
    // The removed object takes the update, yet the name no longer leads to it. The read below
    // therefore finds nothing, creates a new axis and returns 0 rather than 1.
    axis->Update(1.0f);
    EXPECT_EQ(VIM::GetAxis("Mouse Y"), 0.0f) << "a read after removal makes a fresh axis";

    // An unknown name is ignored in silence, whereas a null pointer logs one message. Neither
    // touches the axes that exist.
    VIM::UnRegisterVirtualAxis("never registered");
    EXPECT_TRUE(logged.empty());

    const char* none = nullptr;
    VIM::UnRegisterVirtualAxis(none);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_TRUE(VIM::AxisExists("Mouse Y"));
}

TEST_F(VirtualInputManagerTest, ASecondButtonOfANameIsRefusedWithAMessage) {
    auto first = std::make_shared<VirtualButton>("Fire1");
    auto second = std::make_shared<VirtualButton>("Fire1");
    VIM::RegisterVirtualButton(first);
    VIM::RegisterVirtualButton(second);
    EXPECT_TRUE(Logged("There is already a virtual button named Fire1 registered."));

    // The refused button still works as an object, but its presses do not reach readers of the
    // name.
    second->Pressed();
    EXPECT_FALSE(VIM::GetButton("Fire1"));
    first->Pressed();
    EXPECT_TRUE(VIM::GetButton("Fire1"));
    first->Released();
    EXPECT_FALSE(VIM::GetButton("Fire1"));
}

TEST_F(VirtualInputManagerTest, AxesThatMustStayVirtualAreListed) {
    // The false argument marks the axis as one that must stay virtual. The second axis leaves it
    // at its default and stays off the list.
    VIM::RegisterVirtualAxis(std::make_shared<VirtualAxis>("Steer", false));
    VIM::RegisterVirtualAxis(std::make_shared<VirtualAxis>("Horizontal"));
    ASSERT_EQ(VIM::AlwaysUseVirtual().size(), 1u);
    EXPECT_EQ(VIM::AlwaysUseVirtual()[0], "Steer");
}

TEST_F(VirtualInputManagerTest, VirtualPointerCoordinatesAreSetOneByOne) {
    VIM::SetVirtualMousePositionX(10);
    VIM::SetVirtualMousePositionY(-20);
    VIM::SetVirtualMousePositionZ(30);
    // Setting X again replaces 10 with 11 and keeps the Y and Z set before.
    VIM::SetVirtualMousePositionX(11);
    EXPECT_EQ(VIM::MousePosition(), Vector3(11, -20, 30));
}
