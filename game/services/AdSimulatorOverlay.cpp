/*
 * Builds a canvas of placeholder ads once and from then on only shows, hides, places and relabels
 * them. Create hands the simulator over and calls Build, which makes the objects, keeps references
 * to those that change, and hooks Sync to the simulator's changed callback. Each frame Update
 * advances the simulator; when that alters what shows, the callback runs Sync, which copies the
 * state into the objects and the public mirror fields. Buttons never touch the objects: they call
 * the simulator, and the result comes back through the same callback.
 */
#include "game/services/AdSimulatorOverlay.h"

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdSimulator.h"
#include "game/services/AdsUtility.h"
#include "game/services/BigBannerLayout.h"

namespace {
constexpr int32_t kSortingOrder = 32000;  // above every canvas of the game
const Color kAdPaper{0.96f, 0.96f, 0.93f, 1};
const Color kAdInk{0.12f, 0.13f, 0.16f, 1};
const Color kAdBadge{1.0f, 0.8f, 0.16f, 1};
const Color kCurtain{0.03f, 0.04f, 0.07f, 0.96f};
const Color kDim{0, 0, 0, 0.6f};

// Where a rectangle hangs: min and max are fractions of the parent, with y 1 at the top, and pivot
// is the point of the rectangle itself that is placed there.
struct Anchor {
    Vector2 min, max, pivot;
};
const Anchor kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
const Anchor kTop{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
const Anchor kTopRight{{1, 1}, {1, 1}, {1, 1}};
const Anchor kBottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
const Anchor kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
const Anchor kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};

// The size is a sizeDelta, so its meaning depends on the anchor. With a point anchor such as
// kCentre it is the width and height; with kStretch it is added to the parent's size, so {0, 0}
// fills the parent and negative values leave a margin.
GameObject* MakeRect(const char* name, GameObject* parent, const Anchor& a, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform);
    auto* r = go->AddComponent<RectTransform>();
    r->anchorMin = a.min;
    r->anchorMax = a.max;
    r->pivot = a.pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
}

// An image with raycast on takes the pointer, which lets the full-screen curtains keep clicks from
// what lies behind them. Badges, the progress bar and the toast pass false, as they are only for
// looking at.
Image* AddImage(GameObject* go, Color color, bool raycast = true, const char* sprite = "rounded") {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->sprite = sprite ? sprite : "";
    image->raycastTarget = raycast;
    return image;
}

Text* AddLabel(GameObject* parent, const char* name, const std::string& text, int32_t size, Color color,
               const Anchor& a = kStretch, Vector2 pos = {0, 0}, Vector2 box = {0, 0}) {
    GameObject* go = MakeRect(name, parent, a, pos, box);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    label->fontStyle = FontStyle::Bold;
    // A caption covers its whole button, so it must let the pointer through to the button's image.
    label->raycastTarget = false;
    return label;
}

GameObject* MakeButton(const char* name, GameObject* parent, const Anchor& a, Vector2 pos, Vector2 size,
                       const std::string& caption, Color color, Color ink, std::function<void()> onClick,
                       int32_t fontSize = 40) {
    GameObject* go = MakeRect(name, parent, a, pos, size);
    AddImage(go, color);
    auto* button = go->AddComponent<Button>();
    button->listeners.push_back(std::move(onClick));
    // The caption object is named after its button, as "ExitYes" gives "ExitYesText", which keeps
    // object names distinct.
    AddLabel(go, (std::string(name) + "Text").c_str(), caption, fontSize, ink);
    return go;
}

void Show(const Ref<GameObject>& object, bool value) {
    // Tolerates an object that is already gone, and calls SetActive only on a real change, because
    // Sync runs on every step of a playing video.
    if (GameObject* go = object.get(); go && go->activeSelf() != value) go->SetActive(value);
}

std::string Personalised(bool consent) { return consent ? "personalised" : "non-personalised"; }

// "TEST AD" badge in the top-left corner of an ad.
void Badge(GameObject* ad) {
    GameObject* badge = MakeRect("TestAdBadge", ad, {{0, 1}, {0, 1}, {0, 1}}, {10, -10}, {150, 44});
    AddImage(badge, kAdBadge, false);
    AddLabel(badge, "TestAdBadgeText", "TEST AD", 26, kAdInk);
}
}  // namespace

// The simulator must not be null, and it has to be assigned before Build, which takes its weak
// pointer from it and installs the callback on it.
AdSimulatorOverlay* AdSimulatorOverlay::Create(std::shared_ptr<AdSimulator> sim) {
    GameObject* root = GameObject::Create("AdSimulator");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->matchWidthOrHeight = 0.5f;
    auto* overlay = root->AddComponent<AdSimulatorOverlay>();
    overlay->simulator = std::move(sim);
    overlay->Build();
    DontDestroyOnLoad(root);
    return overlay;
}

void AdSimulatorOverlay::Build() {
    GameObject* root = gameObject;
    // The buttons hold the simulator weakly: they don't keep it alive, and a click after it is
    // gone does nothing.
    const std::weak_ptr<AdSimulator> weak = simulator;
    // Wraps an action for a button. The action is a plain function pointer, so the lambdas passed
    // in cannot capture anything; the simulator arrives as their argument.
    auto with = [weak](void (*act)(AdSimulator&)) {
        return [weak, act] {
            if (auto sim = weak.lock()) act(*sim);
        };
    };

    // The size of a phone's leaderboard banner at the reference resolution, clear of the menu's header.
    GameObject* banner = MakeRect("TestAdBanner", root, kTop, {0, 0}, {720, 100});
    AddImage(banner, kAdPaper);
    Badge(banner);
    // The label is 180 narrower than the banner and shifted 80 to the right, to clear the badge.
    // In a banner 720 wide it spans 170 to 710, while the badge ends at 160.
    bannerLabel_ = AddLabel(banner, "TestAdBannerText", "", 24, kAdInk, kStretch, {80, 0}, {-180, 0});
    banner_ = banner;

    // The size is a placeholder until Sync calls Place. The bottom-left anchor and pivot are
    // required, since Place computes its position from that corner; the same holds for the native
    // ad below.
    GameObject* big = MakeRect("TestAdBigBanner", root, kBottomLeft, {0, 0}, {100, 100});
    AddImage(big, kAdPaper);
    Badge(big);
    bigBannerLabel_ = AddLabel(big, "TestAdBigBannerText", "", 36, kAdInk);
    bigBanner_ = big;

    GameObject* native = MakeRect("TestAdNative", root, kBottomLeft, {0, 0}, {100, 100});
    AddImage(native, {0.9f, 0.95f, 1, 1});
    Badge(native);
    nativeLabel_ = AddLabel(native, "TestAdNativeText", "", 32, kAdInk);
    native_ = native;

    GameObject* inter = MakeRect("TestAdInterstitial", root, kStretch, {0, 0}, {0, 0});
    AddImage(inter, kCurtain, true, nullptr);
    Badge(inter);
    interstitialLabel_ = AddLabel(inter, "TestAdInterstitialText", "", 60, Color::white(), kCentre, {0, 0}, {1600, 400});
    interstitialClose_ = MakeButton("TestAdInterstitialClose", inter, kTopRight, {-30, -30}, {260, 100}, "Close",
                                    {0.85f, 0.85f, 0.85f, 1}, kAdInk,
                                    with([](AdSimulator& s) { s.CloseInterstitial(); }));
    interstitial_ = inter;

    // A little lighter than the interstitial's: what the video was asked for still shows through.
    GameObject* video = MakeRect("TestAdVideo", root, kStretch, {0, 0}, {0, 0});
    AddImage(video, {kCurtain.r, kCurtain.g, kCurtain.b, 0.88f}, true, nullptr);
    Badge(video);
    AddLabel(video, "TestAdVideoTitle", "Rewarded video", 72, Color::white(), kCentre, {0, 120}, {1600, 120});
    videoCountdown_ = AddLabel(video, "TestAdCountdown", "", 52, kAdBadge, kCentre, {0, -10}, {1600, 100});
    GameObject* track = MakeRect("TestAdProgress", video, kCentre, {0, -120}, {1000, 28});
    AddImage(track, {1, 1, 1, 0.2f}, false);
    GameObject* fill = MakeRect("TestAdProgressFill", track, kStretch, {0, 0}, {0, 0});
    // The bar stretches over the whole track and is revealed from the fill amount set in Sync, so
    // its rectangle never has to be resized.
    videoProgress_ = AddImage(fill, kAdBadge, false, "white");
    videoProgress_->type = ImageType::Filled;
    videoProgress_->fillMethod = FillMethod::Horizontal;
    AddLabel(video, "TestAdVideoHint", "Watch to the end for the reward; closing early gives nothing.", 32,
             {0.8f, 0.82f, 0.88f, 1}, kCentre, {0, -200}, {1600, 60});
    videoClose_ = MakeButton("TestAdClose", video, kTopRight, {-30, -30}, {420, 90}, "Close (no reward)",
                             {0.85f, 0.85f, 0.85f, 1}, kAdInk, with([](AdSimulator& s) { s.CloseVideo(); }), 32);
    video_ = video;

    GameObject* exit = MakeRect("ExitDialog", root, kStretch, {0, 0}, {0, 0});
    AddImage(exit, kDim, true, nullptr);
    GameObject* box = MakeRect("ExitDialogPanel", exit, kCentre, {0, 0}, {860, 420});
    AddImage(box, kAdPaper);
    AddLabel(box, "ExitDialogTitle", "Exit", 60, kAdInk, kTop, {0, -30}, {800, 90});
    AddLabel(box, "ExitDialogMessage", "Do you want to leave the game?", 40, kAdInk, kCentre, {0, 20}, {800, 80});
    // With centred pivots, 280 wide and 170 off the middle, Yes spans -310 to -30 and No spans 30
    // to 310, leaving a gap of 60.
    MakeButton("ExitYes", box, kBottom, {-170, 40}, {280, 100}, "Yes", {0.85f, 0.3f, 0.25f, 1}, Color::white(),
               with([](AdSimulator& s) { s.AnswerExit(true); }));
    MakeButton("ExitNo", box, kBottom, {170, 40}, {280, 100}, "No", {0.25f, 0.5f, 0.85f, 1}, Color::white(),
               with([](AdSimulator& s) { s.AnswerExit(false); }));
    exitDialog_ = exit;

    GameObject* toast = MakeRect("TestAdToast", root, kBottom, {0, 150}, {1100, 100});
    AddImage(toast, {0.1f, 0.1f, 0.12f, 0.9f}, false);
    toastLabel_ = AddLabel(toast, "TestAdToastText", "", 38, Color::white());
    toast_ = toast;

    // Runs after all references are stored. It hides the objects that have nothing to show and
    // picks up ads that were already showing before the overlay existed.
    Sync();
    // The callback holds a Ref rather than a bare pointer, so a change reported after the overlay
    // is gone is ignored. The simulator has one callback slot, and this assignment replaces
    // whatever was in it.
    simulator->changed = [self = Ref<AdSimulatorOverlay>(this)] {
        if (AdSimulatorOverlay* o = self.get()) o->Sync();
    };
}

void AdSimulatorOverlay::Update() {
    if (simulator) simulator->Advance(Time::unscaledDeltaTime());
}

void AdSimulatorOverlay::OnDestroy() {
    // Others may share the simulator and keep it running after the overlay, so the callback is
    // taken out here.
    if (simulator) simulator->changed = nullptr;
}

// Converts screen pixels from the top-left corner into canvas units from the bottom-left one. On a
// screen 1080 high with a scale of 2, y 100 and height 200 leave 780 pixels below the rectangle,
// so it is placed at 390 with a height of 100.
void AdSimulatorOverlay::Place(GameObject* object, float x, float y, float width, float height) const {
    auto* rect = object->GetComponent<RectTransform>();
    const Canvas* canvas = GetComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    rect->anchoredPosition = {x / scale, (static_cast<float>(Screen::height()) - y - height) / scale};
    rect->sizeDelta = {width / scale, height / scale};
}

// Derives everything from the simulator's current state and remembers nothing between calls, so it
// can run at any time and repeating it is harmless. Labels are rewritten only while their ad
// shows; a hidden object keeps its old text.
void AdSimulatorOverlay::Sync() {
    if (!simulator) return;
    const AdSimulator& s = *simulator;
    initialized = s.initialized();
    consent = s.consent();
    bannerPlacement = s.banner().value_or(-1);
    interstitialPlacement = s.interstitial().value_or(-1);
    videoPlacement = s.video().value_or(-1);
    nativePlacement = s.nativePlacement().value_or(-1);
    bigBannerShown = s.bigBanner().has_value();
    // Asked through the pointer, not through s, because this query is not const: under slow fill
    // it may add an entry for the placement.
    videoReady = simulator->IsRewardedVideoReady(AdsUtility::RewardedVideoPlacement);
    toastText = s.toast().value_or("");

    Show(banner_, s.banner().has_value());
    if (Text* label = bannerLabel_.get(); label && s.banner())
        label->text = "Banner, placement " + std::to_string(*s.banner()) + " (" + Personalised(s.consent()) + ")";

    Show(bigBanner_, bigBannerShown);
    if (GameObject* big = bigBanner_.get(); big && s.bigBanner()) {
        // The large banner is kept in density-independent units, whereas Place takes pixels, so it
        // is converted first. The native rectangle further down is in pixels already.
        const AdRect px = BigBannerLayout::ToPixels(*s.bigBanner(), Screen::dpi());
        Place(big, px.x, px.y, px.width, px.height);
        // The large banner belongs to the display-ad service, which has a consent flag of its own;
        // the other ads use the mediation one.
        if (Text* label = bigBannerLabel_.get())
            label->text = "Large banner\n" + Personalised(s.displayConsent());
    }

    Show(native_, s.nativePlacement().has_value());
    if (GameObject* native = native_.get(); native && s.nativePlacement()) {
        const AdRect r = s.nativeRect();
        Place(native, r.x, r.y, r.width, r.height);
        if (Text* label = nativeLabel_.get())
            label->text = "Native ad, placement " + std::to_string(*s.nativePlacement()) + "\n" +
                          Personalised(s.consent());
    }

    Show(interstitial_, s.interstitial().has_value());
    if (s.interstitial()) {
        if (Text* label = interstitialLabel_.get())
            label->text = "Interstitial, placement " + std::to_string(*s.interstitial()) + "\n" +
                          Personalised(s.consent());
        // The Close button stays hidden until the interstitial is old enough, matching
        // CloseInterstitial, which refuses before then.
        Show(interstitialClose_, s.interstitialClosable());
    }

    Show(video_, s.video().has_value());
    if (s.video()) {
        // Rounded up, so 4.2 s left reads as 5 and 0.3 s as 1. The count never shows 0 while the
        // video plays, because the video is cleared once its time reaches zero.
        const int seconds = static_cast<int>(std::ceil(s.videoRemaining()));
        if (Text* countdown = videoCountdown_.get())
            countdown->text = "Reward in " + std::to_string(seconds) + " s";
        // Turns the time left into the part watched: 1.25 s left of 5 gives 0.75.
        if (Image* progress = videoProgress_.get())
            progress->fillAmount = 1.0f - s.videoRemaining() / AdSimulator::kVideoSeconds;
    }

    Show(exitDialog_, s.exitDialog());
    Show(toast_, s.toast().has_value());
    if (Text* label = toastLabel_.get(); label && s.toast()) label->text = *s.toast();
}

// Registers the mirror fields by name. The strings are separate from the members, so renaming a
// member here does not rename what a lookup by string finds.
template <>
const bool ComponentTable<AdSimulatorOverlay>::registered = ComponentRegistration<AdSimulatorOverlay>("AdSimulatorOverlay")
                            .Field("initialized", &AdSimulatorOverlay::initialized)
                            .Field("consent", &AdSimulatorOverlay::consent)
                            .Field("bannerPlacement", &AdSimulatorOverlay::bannerPlacement)
                            .Field("interstitialPlacement", &AdSimulatorOverlay::interstitialPlacement)
                            .Field("videoPlacement", &AdSimulatorOverlay::videoPlacement)
                            .Field("nativePlacement", &AdSimulatorOverlay::nativePlacement)
                            .Field("bigBannerShown", &AdSimulatorOverlay::bigBannerShown)
                            .Field("videoReady", &AdSimulatorOverlay::videoReady)
                            .Field("toastText", &AdSimulatorOverlay::toastText)
                            .Commit();
