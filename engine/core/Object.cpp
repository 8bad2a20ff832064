/*
 * Enters each object in the handle table when constructed and clears its entry when destroyed;
 * freed slots are reused, last freed first, under a new serial.
 */
#include "engine/core/Object.h"

Object::Object() { Register(); }
Object::Object(const Object&) { Register(); }

Object::~Object() {
    table_[handle_.slot] = Entry{};
    free_.push_back(handle_.slot);
}

void Object::Register() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(table_.size());
        table_.emplace_back();
    }
    handle_ = {slot, nextSerial_++};
    table_[slot] = {this, handle_.serial};
}
