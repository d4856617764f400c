/*
 * Runs, saves, loads and remaps the listeners that scene data binds to events. A listener is a
 * target id, an operation name and optional fixed arguments, and the operation is looked up by
 * name through reflection at each call. EventRead checks what it can at load time, while
 * CallPersistent repeats the lookup because the target may have changed or gone since.
 */
#include "engine/core/Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace detail {

// Passes the transform by id, as a reference is stored in data; null becomes an empty value.
Value EventArg(Transform* t) {
    return t ? Value(t->id()) : Value();
}

void CallPersistent(const PersistentCall& call, std::span<const Value> eventArgs) {
    Object* o = call.target.Get();
    if (!o || o->IsDestroying() || !o->type()) return;
    // The lookup uses the number of arguments to be passed. A listener with one fixed argument
    // asks for one even if its event supplies none.
    const OpInfo* op = o->type()->FindOp(call.op, call.args.empty() ? eventArgs.size() : call.args.size());
    if (!op) {
        Log::EngineF(LogLevel::Error, "event", "{} has no operation \"{}\"", o->type()->fullName, call.op);
        return;
    }
    // Fixed arguments win; otherwise the event's own, when the operation takes them.
    std::span<const Value> args = call.args;
    // If the operation found takes a different number of parameters than the event supplies, it is
    // called with none, so a parameterless operation can be bound to an event that carries a
    // value.
    if (call.args.empty())
        args = op->params.size() == eventArgs.size() ? eventArgs : std::span<const Value>{};
    ReadContext ctx;
    op->call(o->type()->fromObject(o), args, ctx);
    for (auto& e : ctx.errors)
        Log::EngineF(LogLevel::Error, "event", "{}.{}: {}", o->type()->fullName, call.op, e);
}

Value EventWrite(const std::vector<PersistentCall>& calls, WriteContext& c) {
    Value out = Value::MakeArray();
    for (auto& call : calls) {
        Value e = Value::MakeObject();
        e.Set("target", c.RefToValue(call.target.id()));
        e.Set("op", call.op);
        // Left out when empty, which EventRead takes as passing on the event's own arguments.
        if (!call.args.empty()) e.Set("args", Value(Value::Array(call.args.begin(), call.args.end())));
        out.Push(std::move(e));
    }
    return out;
}

bool EventRead(std::vector<PersistentCall>& calls, const Value& v, ReadContext& c) {
    if (!CheckArray(v, c)) return false;
    // Listeners gather here and replace the old ones only if every entry is valid. A bad entry is
    // skipped rather than ending the loop, so one load reports the errors of all entries.
    std::vector<PersistentCall> tmp;
    bool ok = true;
    for (size_t i = 0; i < v.AsArray().size(); ++i) {
        ReadContext::Scope s(c, "[" + std::to_string(i) + "]");
        const Value& e = v.AsArray()[i];
        const Value* target = e.IsObject() ? e.Find("target") : nullptr;
        const Value* op = e.IsObject() ? e.Find("op") : nullptr;
        if (!target || !op || !op->IsString()) {
            c.Error("a listener is {\"target\": ..., \"op\": \"Name\"}");
            ok = false;
            continue;
        }
        // A misspelt key such as "arg" is an error; otherwise the fixed arguments would be dropped
        // without notice.
        for (auto& [key, unused] : e.AsObject())
            if (key != "target" && key != "op" && key != "args") {
                c.Error("unknown key \"" + key + "\" in a listener");
                ok = false;
            }
        bool refOk = true;
        ObjectId id = ReadRefId(*target, c, TypeOf<Object>(), refOk);
        if (!refOk) {
            ok = false;
            continue;
        }
        PersistentCall call{Ref<Object>::FromId(id), op->AsString(), {}};
        if (const Value* args = e.Find("args")) {
            if (!args->IsArray()) {
                c.Error("\"args\" must be a list");
                ok = false;
                continue;
            }
            call.args = args->AsArray();
        }
        // A target that cannot be resolved yet is accepted unchecked, and CallPersistent looks up
        // its operation when the event fires.
        if (Object* o = call.target.Get()) {
            const OpInfo* info = o->type() ? o->type()->FindOp(call.op, call.args.size()) : nullptr;
            if (!info) {
                c.Error((o->type() ? o->type()->fullName : std::string("the target")) +
                        " has no operation \"" + call.op + "\"");
                ok = false;
                continue;
            }
            // Without fixed arguments a differing count is no error, because the event may supply
            // them when it fires.
            if (!call.args.empty() && call.args.size() != info->params.size()) {
                c.Error("\"" + call.op + "\" takes " + std::to_string(info->params.size()) + " argument(s)");
                ok = false;
                continue;
            }
        }
        tmp.push_back(std::move(call));
    }
    if (ok) calls = std::move(tmp);
    return ok;
}

// Maps the targets alone; fixed arguments stay as they are.
void EventRemap(std::vector<PersistentCall>& calls, const Remapper& r) {
    for (auto& c : calls)
        c.target = Ref<Object>::FromId(r.Map(c.target.id()));
}

} // namespace detail
} // namespace engine
