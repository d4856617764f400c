#pragma once
// Contact notifications. A behaviour that wants them derives from this interface as well:
//
//     class MineObject : public engine::Behaviour, public engine::IContactListener {
//         void OnCollisionEnter2D(engine::Collision2D& c) override;
//     };
//
// The physics system calls every enabled, active listener on the collider's object (and on
// the attached body's object when that is another one), after each fixed step, once per
// pair of colliders and kind when their contact begins or ends. Listeners on objects that
// are inactive or being destroyed are not called. When a collider goes away (disabled,
// deactivated, destroyed, its body removed) the contact ends at once and the listeners that
// are still active hear the exit then, so a deactivated or destroyed object's partners are
// told and it is not. Body and collider changes made inside a callback take effect after the
// callback pass (their exits follow right after it). As in Box2D, a contact needs a dynamic
// body on one side: kinematic and static colliders never touch each other, triggers included.
namespace engine {

class Collider2D;
struct Collision2D;

class IContactListener {
public:
    virtual ~IContactListener() = default;
    /// A solid contact with another collider began.
    virtual void OnCollisionEnter2D(Collision2D& collision) { (void)collision; }
    /// A solid contact ended (also when one side went away).
    virtual void OnCollisionExit2D(Collision2D& collision) { (void)collision; }
    /// `other` began to overlap, one of the two being a trigger.
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    /// `other` stopped overlapping (also when one side went away).
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
};

} // namespace engine
