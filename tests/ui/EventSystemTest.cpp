// Which object a pointer reaches, and the events a press, drag and release send.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/ui/DragOnly.h"
#include "tests/ui/PointerRecorder.h"
#include "tests/ui/UiFixture.h"

namespace {

// One set of objects and counters for a routing case. The click listeners hold a reference to the
// struct, so it must stay where it is until the scene with the buttons is unloaded.
struct TwoButtons {
    GameObject* canvas = nullptr;
    GameObject* under = nullptr;  // first sibling
    GameObject* over = nullptr;   // later sibling, same rectangle
    int underClicks = 0, overClicks = 0;
};

struct RoutingCase {
    const char* name;
    // Runs once both objects have their Button, so a case can fetch and change that component.
    std::function<void(TwoButtons&)> arrange;  // after both buttons exist
    int underClicks, overClicks;
};

// Each row changes one thing about the top button and gives the clicks expected below and on top.
// The results to tell apart are 1, 0, where the top button lets the pointer through, and 0, 0,
// where it takes the pointer and does nothing with it. A disabled Button or a non-interactable
// group still blocks, because the image remains a raycast target.
const RoutingCase kRouting[] = {
    {"the later sibling is on top", [](TwoButtons&) {}, 0, 1},
    {"an inactive top button lets the click through", [](TwoButtons& b) { b.over->SetActive(false); }, 1, 0},
    {"a non-interactable top button blocks it",
     [](TwoButtons& b) { b.over->GetComponent<Button>()->interactable = false; }, 0, 0},
    {"a top image that is no raycast target passes it",
     [](TwoButtons& b) { b.over->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
    {"a disabled top image passes it", [](TwoButtons& b) { b.over->GetComponent<Image>()->enabled(false); }, 1, 0},
    {"a disabled top button still blocks with its image",
     [](TwoButtons& b) { b.over->GetComponent<Button>()->enabled(false); }, 0, 0},
    {"a canvas with a higher sorting order is on top",
     [](TwoButtons& b) {
         // Here the lower button is the one that moves: on a canvas of order 5 it comes before the
         // sibling that used to cover it. Passing false to SetParent keeps its local placement, so
         // it is still under the pointer.
         GameObject* front = UiFixture::MakeCanvas("Front", 5);
         b.under->transform->SetParent(front->transform, false);
     },
     1, 0},
    {"a canvas group that blocks no raycasts passes it",
     [](TwoButtons& b) { b.over->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
    {"a non-interactable canvas group blocks it",
     [](TwoButtons& b) { b.over->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
    {"a label inside the top button passes the click to it",
     [](TwoButtons& b) {
         // Larger than the button, so the label is hit first. It handles no clicks itself, and the
         // click goes up to the Button on its parent.
         GameObject* label = UiFixture::MakeRect("Label", b.over, {0, 0}, {300, 100});
         label->AddComponent<Text>()->text = "Play";
     },
     0, 1},
    {"a mask outside the point hides the top button from it",
     [](TwoButtons& b) {
         // The mask is centred 600 to the right and spans x from 1510 to 1610. The button is
         // shifted back by 600, so its own rectangle still holds the point at 960 and only the
         // mask can exclude it.
         GameObject* clip = UiFixture::MakeRect("Clip", b.canvas, {600, 0}, {100, 100});
         clip->AddComponent<RectMask2D>();
         b.over->transform->SetParent(clip->transform, false);
         b.over->GetComponent<RectTransform>()->anchoredPosition = {-600, 0};
     },
     1, 0},
};

class PointerRouting : public UiFixture {
protected:
    // Creates two bare images. A test that needs clicks adds the Button components itself, and the
    // order of creation puts Over on top.
    TwoButtons MakeButtons() {
        TwoButtons b;
        Build([&] {
            b.canvas = MakeCanvas("Canvas");
            b.under = MakeImage("Under", b.canvas, {0, 0}, {200, 80});
            b.over = MakeImage("Over", b.canvas, {0, 0}, {200, 80});
        });
        return b;
    }
};

TEST_F(PointerRouting, ClicksGoToTheTopmostActiveInteractableTarget) {
    for (const RoutingCase& c : kRouting) {
        SCOPED_TRACE(c.name);
        TwoButtons b = MakeButtons();
        // The listeners capture b by reference, so the counts checked below are those of this very
        // object.
        b.under->AddComponent<Button>()->listeners.push_back([&b] { ++b.underClicks; });
        b.over->AddComponent<Button>()->listeners.push_back([&b] { ++b.overClicks; });
        c.arrange(b);
        // The middle of the 1920 by 1080 canvas, where both rectangles are centred.
        events->Press({960, 540}, 0);
        events->Release({960, 540}, 0);
        EXPECT_EQ(b.underClicks, c.underClicks);
        EXPECT_EQ(b.overClicks, c.overClicks);
        // Removes this case's canvases so that they cannot catch the next case's press, and with
        // them the listeners that refer to b.
        rt.UnloadAllScenes();
    }
}

// Neither object has a Button here: a raycast looks for graphics, whether or not they handle
// clicks.
TEST_F(PointerRouting, RaycastListsTargetsTopmostFirst) {
    TwoButtons b = MakeButtons();
    std::vector<Graphic*> hits = events->RaycastAll({960, 540});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject, b.over);
    EXPECT_EQ(hits[1]->gameObject, b.under);
    EXPECT_EQ(events->Raycast({10, 10}), nullptr);
    // The rectangle is 200 wide around 960, so its right edge is at 1060. That edge still counts
    // as a hit, and 1061 is the first whole position outside.
    EXPECT_EQ(events->Raycast({1060, 540}), b.over) << "the right edge is inside";
    EXPECT_EQ(events->Raycast({1061, 540}), nullptr);
}

// The first move of 5 stays below the drag threshold and sends nothing. The second, 20 from the
// press, sends BeginDrag and Drag together. Its delta is 15, measured from the previous move at
// 965 and not from the press. The release then sends Up, Click and EndDrag in that order; the
// click survives because the object pressed is also the one dragged.
TEST_F(PointerRouting, PressDragAndReleaseSendPositions) {
    std::vector<std::string> log;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        auto* rec = MakeImage("Stick", canvas, {0, 0}, {400, 400})->AddComponent<PointerRecorder>();
        rec->log = &log;
        rec->label = "S";
    });
    events->Press({960, 540}, 4);
    events->Move({965, 540}, 4);  // inside the drag threshold
    events->Move({980, 540}, 4);
    events->Move({1000, 560}, 4);
    events->Release({1000, 560}, 4);
    const std::vector<std::string> expected = {
        "S:Down@960,540", "S:BeginDrag@980,540", "S:Drag@980,540 d15,0", "S:Drag@1000,560 d20,20",
        "S:Up@1000,560",  "S:Click@1000,560",    "S:EndDrag@1000,560",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(events->PointerData(4), nullptr) << "the pointer is released";
}

// Up still goes to the object that was pressed, even though the pointer is now far outside it.
// Only the click needs the release to be over the same object.
TEST_F(PointerRouting, ReleasingElsewhereIsNoClick) {
    std::vector<std::string> log;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        auto* rec = MakeImage("B", canvas, {0, 0}, {100, 100})->AddComponent<PointerRecorder>();
        rec->log = &log;
        rec->label = "B";
    });
    events->Press({960, 540}, 0);
    events->Release({1500, 540}, 0);
    // Asserted because front() on an empty log is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:Click@1500,540"), 0);
    EXPECT_EQ(log.front(), "B:Down@960,540");
    EXPECT_NE(std::find(log.begin(), log.end(), "B:Up@1500,540"), log.end());
}

// The button takes no drags, so the drag goes to the list around it. Once another object owns the
// drag, the press on the button no longer counts as a click.
TEST_F(PointerRouting, DraggingTheListAroundAButtonCancelsTheButtonsClick) {
    int clicks = 0;
    DragOnly* list = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* view = MakeImage("List", canvas, {0, 0}, {600, 600});
        list = view->AddComponent<DragOnly>();
        MakeImage("Item", view, {0, 0}, {200, 80})->AddComponent<Button>()->listeners.push_back([&] { ++clicks; });
    });
    events->Press({960, 540}, 0);
    // A move of 20 is enough to start a drag.
    events->Move({960, 560}, 0);
    // Released back on the button, so the missing click is due to the drag and not to the place of
    // release.
    events->Release({960, 540}, 0);
    EXPECT_GT(list->drags, 0);
    EXPECT_EQ(clicks, 0);
    events->Press({960, 540}, 0);
    events->Release({962, 540}, 0);
    EXPECT_EQ(clicks, 1) << "a small wobble is still a tap";
}

TEST_F(PointerRouting, TouchesFromInputReachTheInterface) {
    int clicks = 0;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        MakeImage("OK", canvas, {0, 0}, {200, 80})->AddComponent<Button>()->listeners.push_back([&] { ++clicks; });
    });
    // The screen is half the canvas size in each direction, so the touch at 480, 270 has to be
    // scaled to the canvas centre at 960, 540 to find the button.
    Screen::SetSize(960, 540);
    Input::SimulateTouchBegin(1, {480, 270});
    rt.RunFrames(1);
    // The touch id serves as the pointer id.
    EXPECT_NE(events->PointerData(1), nullptr);
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    Input::SimulateTouchEnd(1, {480, 270});
    rt.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

// A scripted click obeys the same cover as a real pointer: it does not reach an object hidden
// behind another graphic. The return value lets the caller tell this apart from a click that
// arrived, and null or an inactive object simply gives false.
TEST_F(PointerRouting, ScriptedClickReportsWhetherItReachedTheObject) {
    int clicks = 0;
    GameObject* ok = nullptr;
    GameObject* cover = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        ok = MakeImage("OK", canvas, {0, 0}, {200, 80});
        ok->AddComponent<Button>()->listeners.push_back([&] { ++clicks; });
        cover = MakeImage("Cover", canvas, {0, 0}, {1920, 1080});
    });
    EXPECT_FALSE(events->Click(ok)) << "covered by a full-screen image";
    EXPECT_EQ(clicks, 0);
    cover->SetActive(false);
    EXPECT_TRUE(events->Click(ok));
    EXPECT_EQ(clicks, 1);
    ok->SetActive(false);
    EXPECT_FALSE(events->Click(ok));
    EXPECT_FALSE(events->Click(nullptr));
}

// The result tells whether the click arrived, not what state the button is in afterwards. Checking
// interactable once the listeners had run would wrongly report false for the first click.
TEST_F(PointerRouting, AScriptedClickOnAButtonThatDisablesItselfStillReachedIt) {
    Button* once = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        once = MakeImage("Once", canvas, {0, 0}, {200, 80})->AddComponent<Button>();
        once->listeners.push_back([&] { once->interactable = false; });
    });
    EXPECT_TRUE(events->Click(once->gameObject));
    EXPECT_FALSE(once->interactable);
    EXPECT_FALSE(events->Click(once->gameObject)) << "now it is not interactable";
}

TEST_F(PointerRouting, AHandlerThatDeactivatesItsPanelEndsThePressSafely) {
    std::vector<std::string> log;
    GameObject* panel = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
        GameObject* close = MakeImage("Close", panel, {0, 0}, {100, 100});
        // This runs in the middle of sending the click, while the object has another component
        // still to be told.
        close->AddComponent<Button>()->listeners.push_back([&] { panel->SetActive(false); });
        // Added after the Button on purpose: the click reaches components in this order, so the
        // panel is already inactive when the recorder's turn comes and no Click is logged.
        auto* rec = close->AddComponent<PointerRecorder>();
        rec->log = &log;
        rec->label = "C";
    });
    events->Press({960, 540}, 0);
    events->Release({960, 540}, 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"C:Down@960,540", "C:Up@960,540"}))
        << "the recorder after the button on the same object is inactive by the time of the click";
}

}  // namespace

namespace {

// Contrasts two owners of a press. One made by a direct call lasts until it is released by a call,
// while one that came from Input ends when its touch disappears.
TEST_F(PointerRouting, ScriptedPressesLastAcrossFramesAndLostTouchesEndWithoutClick) {
    int clicks = 0;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        MakeImage("OK", canvas, {0, 0}, {200, 80})->AddComponent<Button>()->listeners.push_back([&] { ++clicks; });
    });
    events->Press({960, 540}, 0);
    // Input knows of no touch 0 during these frames, and that absence must not end the scripted
    // press.
    rt.RunFrames(3);
    ASSERT_NE(events->PointerData(0), nullptr) << "a scripted press is not Input's to end";
    events->Release({960, 540}, 0);
    EXPECT_EQ(clicks, 1);

    Input::SimulateTouchBegin(2, {960, 540});
    rt.RunFrames(1);
    ASSERT_NE(events->PointerData(2), nullptr);
    // Drops the touch without an end event, as when a finger is lost. The next frame notices it
    // and releases the pointer without clicking.
    Input::Reset();
    rt.RunFrames(1);
    EXPECT_EQ(events->PointerData(2), nullptr);
    EXPECT_EQ(clicks, 1) << "a finger taken away is no click";
}

}  // namespace
