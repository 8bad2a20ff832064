/*
 * Counts the frame Escape goes down apart from the frames it is held: a press held two frames
 * gives 1 and 2.
 */
#include "tests/scenario/InputProbe.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

void InputProbe::Update() {
    if (Input::GetKeyDown(Key::Escape)) ++escapeDowns;
    if (Input::GetKey(Key::Escape)) ++framesEscapeHeld;
}

void InputProbe::OnDrag(PointerEventData& eventData) { dragged += eventData.delta; }
