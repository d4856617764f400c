#!/usr/bin/env python3
"""Sets fields of objects in a scene or template file in place, keeping the file's layout.

    tools/scene/scene_set.py FILE OBJECT FIELD JSON [OBJECT FIELD JSON ...]
    tools/scene/scene_set.py FILE --get OBJECT [FIELD]

OBJECT is a scene path (/Canvas/ShopPanel/Root/Window; a template's paths start at its
object's name). FIELD is `rectTransform.KEY` or `transform.KEY`, `COMPONENT.KEY` (the first
component of that type on the object: `Text.fontSize`, `GridLayoutGroup.cellSize`) or a key of
the object itself (`active`). JSON is the new value (`[690, 230]`, `64`, `true`, `"Bold"`).
Only the changed values are rewritten; a key the object does not have yet is added at the end
of its block. The file is read whole and written only when every edit found its place.
"""
import json
import sys


class Node:
    """A parsed JSON value with the span of its text."""

    def __init__(self, kind, start, end, value=None, items=None):
        self.kind, self.start, self.end = kind, start, end
        self.value = value  # scalars
        self.items = items  # object: list of (key, key_start, Node); array: list of Node

    def get(self, key):
        for k, _, v in self.items or []:
            if k == key:
                return v
        return None


class Parser:
    def __init__(self, text):
        self.t = text
        self.i = 0

    def skip(self):
        t = self.t
        while self.i < len(t):
            c = t[self.i]
            if c in ' \t\r\n':
                self.i += 1
            elif t.startswith('//', self.i):
                self.i = t.find('\n', self.i)
                if self.i < 0:
                    self.i = len(t)
            else:
                break

    def value(self):
        self.skip()
        t, s = self.t, self.i
        c = t[s]
        if c == '{':
            self.i += 1
            items = []
            self.skip()
            if t[self.i] == '}':
                self.i += 1
                return Node('object', s, self.i, items=items)
            while True:
                self.skip()
                ks = self.i
                key = self.value().value
                self.skip()
                assert t[self.i] == ':', f'":" expected at {self.i}'
                self.i += 1
                items.append((key, ks, self.value()))
                self.skip()
                if t[self.i] == ',':
                    self.i += 1
                    continue
                assert t[self.i] == '}', f'"}}" expected at {self.i}'
                self.i += 1
                return Node('object', s, self.i, items=items)
        if c == '[':
            self.i += 1
            items = []
            self.skip()
            if t[self.i] == ']':
                self.i += 1
                return Node('array', s, self.i, items=items)
            while True:
                items.append(self.value())
                self.skip()
                if t[self.i] == ',':
                    self.i += 1
                    continue
                assert t[self.i] == ']', f'"]" expected at {self.i}'
                self.i += 1
                return Node('array', s, self.i, items=items)
        dec = json.JSONDecoder()
        v, end = dec.raw_decode(t, s)
        self.i = end
        return Node('scalar', s, end, value=v)


def find_object(root, path):
    names = [p for p in path.split('/') if p]
    if root.get('objects') is not None:
        level = root.get('objects').items
    else:
        level = [root.get('object')]
    node = None
    for name in names:
        node = next((o for o in level if o.get('name') and o.get('name').value == name), None)
        if node is None:
            raise KeyError(f'no object {path!r} (stopped at {name!r})')
        children = node.get('children')
        level = children.items if children else []
    return node


def field_owner(obj, field):
    """The JSON object holding the field's key, and the key."""
    head, _, key = field.partition('.')
    if not key:
        return obj, head
    if head in ('rectTransform', 'transform'):
        owner = obj.get(head)
        if owner is None:
            raise KeyError(f'the object has no {head}')
        return owner, key
    comps = obj.get('components')
    for comp in comps.items if comps else []:
        if comp.get('type') and comp.get('type').value == head:
            return comp, key
    raise KeyError(f'the object has no component {head}')


def dumps(v):
    return json.dumps(v, ensure_ascii=False, separators=(', ', ': '))


def plan_edit(text, owner, key, value):
    """(start, end, replacement) for one edit."""
    current = owner.get(key)
    if current is not None:
        return current.start, current.end, dumps(value)
    # A new key at the end of the block, in the block's own style.
    close = owner.end - 1
    if owner.items:
        last = owner.items[-1][2]
        line_start = text.rfind('\n', 0, owner.items[-1][1]) + 1
        multiline = '\n' in text[owner.start:owner.items[0][1]]
        if multiline:
            indent = text[line_start:owner.items[-1][1]]
            return last.end, last.end, f',\n{indent}"{key}": {dumps(value)}'
        return last.end, last.end, f', "{key}": {dumps(value)}'
    return close, close, f'"{key}": {dumps(value)}'


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    path = argv[1]
    text = open(path, encoding='utf-8').read()
    root = Parser(text).value()
    if argv[2] == '--get':
        obj = find_object(root, argv[3])
        if len(argv) > 4:
            owner, key = field_owner(obj, argv[4])
            node = owner.get(key)
            print(text[node.start:node.end] if node else 'null')
        else:
            print(text[obj.start:obj.end])
        return 0
    args = argv[2:]
    if len(args) % 3:
        print('scene_set: edits come in threes: OBJECT FIELD JSON', file=sys.stderr)
        return 2
    edits = []
    for i in range(0, len(args), 3):
        obj_path, field, raw = args[i:i + 3]
        try:
            owner, key = field_owner(find_object(root, obj_path), field)
            edits.append(plan_edit(text, owner, key, json.loads(raw)))
        except (KeyError, json.JSONDecodeError) as e:
            print(f'scene_set: {obj_path} {field}: {e}', file=sys.stderr)
            return 1
    edits.sort(key=lambda e: e[0], reverse=True)
    for a, b in zip(edits, edits[1:]):
        if b[1] > a[0]:
            print('scene_set: two edits touch the same value', file=sys.stderr)
            return 1
    for start, end, rep in edits:
        text = text[:start] + rep + text[end:]
    Parser(text).value()  # still well formed
    open(path, 'w', encoding='utf-8').write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
