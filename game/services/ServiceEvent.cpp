/*
 * Keeps handlers in subscription order under increasing tokens, and raises the event to them.
 */
#include "game/services/ServiceEvent.h"

#include <algorithm>

ServiceEvent::Token ServiceEvent::Subscribe(Handler handler) {
    const Token token = next_++;
    handlers_.push_back({token, std::move(handler)});
    return token;
}

void ServiceEvent::Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
}

bool ServiceEvent::Subscribed(Token token) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [token](const Entry& e) { return e.token == token; });
}

void ServiceEvent::Raise() {
    // Handlers may subscribe or unsubscribe while they run, which would invalidate iterators into
    // handlers_; the loop walks a copy and checks each token against the live list.
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot)
        if (Subscribed(e.token)) e.handler();
}
