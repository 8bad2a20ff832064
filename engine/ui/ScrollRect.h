#pragma once
// Moves its content rectangle by dragging, within the viewport. Clamped
// keeps the content's edges inside the viewport; Elastic lets it stretch past
// them while dragged and springs back (over about `elasticity` seconds);
// Unrestricted never holds it. With inertia the content keeps gliding after a
// release, slowing by decelerationRate per second. Runs in real time.
//
// Normalized positions: 0 shows the left/bottom end of the content, 1 the
// right/top end.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

class Scrollbar;

enum class MovementType : int32_t { Unrestricted, Elastic, Clamped };
REGISTER_ENUM(MovementType, {MovementType::Unrestricted, "Unrestricted"}, {MovementType::Elastic, "Elastic"},
              {MovementType::Clamped, "Clamped"});

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of velocity kept per second
    float scrollSensitivity = 1;     // canvas units per wheel step / 20
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    std::vector<std::function<void(Vector2)>> onValueChanged;  // normalized position; not saved

    Vector2 velocity() const { return velocity_; }  // canvas units per second
    void velocity(Vector2 v) { velocity_ = v; }
    Vector2 normalizedPosition() const;
    void normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void verticalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The content's bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewRect() const;

private:
    RectTransform* View() const;
    // How far the content must move (viewport units) to sit within the limits.
    Vector2 CalculateOffset(Vector2 delta) const;
    // Moves the content so its bounds move by `delta` in viewport units.
    void MoveContent(Vector2 delta);
    void SetNormalized(int axis, float value);
    // Follows a scrollbar the player moved, then shows the position on both bars.
    void SyncScrollbars();
    bool ViewPoint(Vector2 screen, Vector2& local) const;
    // Content bounds as the limits see them: no smaller than the view.
    Rect LimitBounds() const;

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};   // viewport local at the drag start
    Vector2 contentStart_{0, 0};   // content bounds' min at the drag start, viewport units
    Vector2 prevContentMin_{0, 0};  // content bounds' min at the last LateUpdate
    bool hasPrev_ = false;
    Vector2 lastNormalized_{-1, -1};
    float lastScrollbar_[2] = {-1, -1};  // the value each bar was last given by this
};
