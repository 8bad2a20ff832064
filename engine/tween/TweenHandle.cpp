/*
 * Turns a stored slot and serial back into a live tween on every call, through the current
 * runtime's engine, and forwards the call only if one is found.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

TweenHandle::TweenHandle(const Tween& tween) : slot_(tween.slot_), serial_(tween.serial_) {}

Tween* TweenHandle::get() const {
    if (serial_ == 0) return nullptr;
    // Neither lookup creates anything, so a handle can be asked after the runtime or its engine
    // has gone and simply finds no tween.
    Runtime* runtime = Runtime::TryCurrent();
    TweenEngine* engine = runtime ? runtime->GetSystem<TweenEngine>() : nullptr;
    return engine ? engine->Find(slot_, serial_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = get();
    return t && t->IsPlaying();
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* t = get()) t->Kill(complete);
}

void TweenHandle::Complete() const {
    if (Tween* t = get()) t->Complete();
}

void TweenHandle::Pause() const {
    if (Tween* t = get()) t->Pause();
}

void TweenHandle::Play() const {
    if (Tween* t = get()) t->Play();
}

float TweenHandle::Elapsed() const {
    Tween* t = get();
    return t ? t->Elapsed() : 0.0f;
}
