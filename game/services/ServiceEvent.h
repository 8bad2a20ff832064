#pragma once
// An event without arguments that an outside service raises on the main
// thread (a rewarded video watched to the end, a finished initialisation).
// Handlers subscribe with a callback and unsubscribe with the token they got.
// Raising calls the handlers subscribed at that moment, in subscription
// order; one unsubscribed by an earlier handler of the same raise is skipped,
// and one subscribed during the raise first hears the next.

#include <cstdint>
#include <functional>
#include <vector>

class ServiceEvent {
public:
    using Handler = std::function<void()>;
    using Token = uint64_t;  // 0 is never handed out

    Token Subscribe(Handler handler);
    // An unknown or spent token is ignored.
    void Unsubscribe(Token token);
    void Raise();
    void Clear() { handlers_.clear(); }
    std::size_t count() const { return handlers_.size(); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    bool Subscribed(Token token) const;

    std::vector<Entry> handlers_;
    Token next_ = 1;
};
