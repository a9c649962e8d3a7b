#pragma once

#include <memory>
#include <string>

namespace gf {

// Base of everything a weak reference can point at. The token expires when the owner is destroyed,
// so tweens, routines and handlers that outlive their target can tell and do nothing.
class Lifetime {
public:
    Lifetime() : _token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<char> LifeToken() const { return _token; }
    bool IsAlive() const { return _token != nullptr; }
    // A readable name for log lines (the object's name for objects and components).
    virtual std::string DebugName() const { return {}; }

protected:
    void ExpireLifetime() { _token.reset(); }

private:
    std::shared_ptr<char> _token;
};

}  // namespace gf
