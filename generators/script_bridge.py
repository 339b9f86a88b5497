"""Writes the script bridge's slots and call wrappers for every method of the game's classes.

Two steps. `scan` reads the game's headers with libclang and lists their classes, methods, fields and enumerations.
`emit` takes that list and the symbols that the game's objects define, and writes, per source folder, a file of
`__wrap_<symbol>` functions that test their slot and otherwise call `__real_<symbol>`, the registration of each class
with the bridge, the linker's `--wrap` list, and a report of the methods that got no slot and why.
"""
import json
import re
import subprocess
import sys
from pathlib import Path

from output import run, write_if_changed



class HotfixCfg:
    """Which of the game's types get hook slots."""
    # Types patched field by field: none.
    by_field = []
    # Namespaces whose types get no slots: the room editor and outside packages.
    excluded = ("RoomEditor", "std", "__gnu_cxx", "google", "testing", "fmt", "nlohmann")

    @staticmethod
    def by_property(namespace):
        """A type gets slots when it has no namespace, or one that is not excluded."""
        return not namespace or not namespace.startswith(HotfixCfg.excluded)


class LuaGenConfig:
    """Which types scripts call through generated wrappers. Every class with slots gets them too, so that a script
    can call any method; these are the ones named for scripts from the start."""
    ScriptCallTypes = ["ZLogger"]


EXCLUDED_NAMESPACES = HotfixCfg.excluded


BODILESS = ("it has no body of its own", "the compiler writes it")


def scan(arguments):
    import clang.cindex as ci

    ci.Config.set_library_file("/usr/lib/llvm-19/lib/libclang-19.so.1")
    out, src_dir, generated_dir, *rest = arguments
    split = rest.index("--")
    flags, headers = rest[:split], rest[split + 1:]
    roots = [str(Path(src_dir).resolve()), str(Path(generated_dir).resolve())]
    platform = str(Path(src_dir, "platform").resolve())
    # The platform's headers first: a game header may reuse one of their names where it does not include them.
    platform_headers = sorted(str(h) for h in Path(src_dir, "platform").rglob("*.h"))
    umbrella = "".join(f'#include "{h}"\n' for h in platform_headers + headers)
    write_if_changed(Path(generated_dir, "script", "Umbrella.h"), "#pragma once\n" + umbrella)
    index = ci.Index.create()
    unit = index.parse("umbrella.cpp", args=["-x", "c++", "-std=c++20", *flags],
                       unsaved_files=[("umbrella.cpp", umbrella)],
                       options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
    for d in errors[:10]:
        print(f"script bridge: {d}", file=sys.stderr)
    if errors:
        sys.exit("script bridge: the game's headers do not parse")

    def owned(cursor):
        f = cursor.location.file
        if f is None:
            return None
        name = str(Path(f.name).resolve())
        if name.startswith(platform):
            return None
        for root in roots:
            if name.startswith(root + "/"):
                return name[len(root) + 1:]
        return None

    def qualified(cursor):
        parts = []
        c = cursor
        while c is not None and c.kind != ci.CursorKind.TRANSLATION_UNIT:
            if c.spelling:
                parts.append(c.spelling)
            elif c.kind == ci.CursorKind.NAMESPACE:
                return None
            c = c.semantic_parent
        return "::".join(reversed(parts))

    def hidden(cursor):
        """Why code outside the class cannot name this declaration, if it cannot."""
        c = cursor
        while c is not None and c.kind != ci.CursorKind.TRANSLATION_UNIT:
            if c.kind in (ci.CursorKind.CLASS_TEMPLATE, ci.CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION):
                return "belongs to a template"
            if c.access_specifier in (ci.AccessSpecifier.PRIVATE, ci.AccessSpecifier.PROTECTED) and \
                    c.semantic_parent is not None and c.semantic_parent.kind in (
                        ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL):
                return "is private to its class"
            if c.kind == ci.CursorKind.NAMESPACE and not c.spelling:
                return "lies in an unnamed namespace"
            c = c.semantic_parent
        return None

    def type_problem(t):
        t = t.get_canonical()
        while t.kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
            t = t.get_pointee()
        decl = t.get_declaration()
        if decl.kind != ci.CursorKind.NO_DECL_FOUND:
            why = hidden(decl)
            if why:
                return f"its signature names a type that {why}"
        spelling = t.spelling
        if "(unnamed" in spelling or "(anonymous" in spelling or "(lambda" in spelling:
            return "its signature names a type without a name"
        for n in range(t.get_num_template_arguments()):
            argument = t.get_template_argument_type(n)
            if argument.kind != ci.TypeKind.INVALID:
                why = type_problem(argument)
                if why:
                    return why
        return None

    sources = {}

    def has_inline_body(cursor):
        """Whether the declaration goes on into a body; libclang skips bodies, so the text after it tells."""
        name = cursor.extent.end.file.name
        if name not in sources:
            sources[name] = Path(name).read_bytes()
        text = sources[name]
        at = cursor.extent.end.offset
        brace, semicolon = text.find(b"{", at), text.find(b";", at)
        return brace != -1 and (semicolon == -1 or brace < semicolon)

    classes, enums = {}, {}
    seen = set()

    def visit_class(cursor, folder):
        name = qualified(cursor)
        if not name or name in seen:
            return
        seen.add(name)
        why_hidden = hidden(cursor)
        if cursor.type.get_num_template_arguments() > 0:
            why_hidden = "is a template's specialisation"
        if name.startswith(EXCLUDED_NAMESPACES):
            return
        entry = {"name": name, "folder": folder, "base": None, "methods": [], "fields": [],
                 "hidden": why_hidden, "polymorphic": False}
        for child in cursor.get_children():
            if child.kind == ci.CursorKind.CXX_BASE_SPECIFIER and entry["base"] is None:
                base = child.type.get_canonical().get_declaration()
                entry["base"] = qualified(base)
                entry["base_type"] = child.type.get_canonical().spelling
            elif child.kind in (ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR):
                entry["methods"].append(method(child))
                if child.is_virtual_method():
                    entry["polymorphic"] = True
            elif child.kind == ci.CursorKind.FIELD_DECL:
                t = child.type.get_canonical()
                if child.is_bitfield() or t.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE,
                                                     ci.TypeKind.CONSTANTARRAY) or not child.spelling:
                    continue
                if type_problem(child.type) and "without a name" in type_problem(child.type):
                    continue
                entry["fields"].append(child.spelling)
            elif child.kind in (ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL) and child.is_definition():
                visit_class(child, folder)
            elif child.kind == ci.CursorKind.ENUM_DECL and child.is_definition():
                visit_enum(child)
        classes[name] = entry

    def method(cursor):
        constructor = cursor.kind == ci.CursorKind.CONSTRUCTOR
        entry = {"name": "new" if constructor else cursor.spelling, "symbol": cursor.mangled_name,
                 "static": cursor.is_static_method(), "const": cursor.is_const_method(),
                 "constructor": constructor, "virtual": cursor.is_virtual_method(),
                 "result": "void" if constructor else cursor.result_type.get_canonical().spelling,
                 "parameters": [a.type.get_canonical().spelling for a in cursor.get_arguments()],
                 "kinds": [a.type.get_canonical().kind.name for a in cursor.get_arguments()],
                 "why": None}
        if cursor.is_pure_virtual_method():
            entry["why"] = "it has no body of its own"
        elif cursor.is_default_method() or cursor.is_deleted_method():
            entry["why"] = "the compiler writes it"
        elif cursor.is_definition() or has_inline_body(cursor):
            entry["why"] = "it is defined in its header"
        elif cursor.type.is_function_variadic():
            entry["why"] = "it takes variable arguments"
        else:
            problems = [type_problem(a.type) for a in cursor.get_arguments()]
            if not constructor:
                problems.append(type_problem(cursor.result_type))
            problems = [p for p in problems if p]
            if problems:
                entry["why"] = problems[0]
        return entry

    def visit_enum(cursor):
        name = qualified(cursor)
        if not name or hidden(cursor):
            return
        enums[name] = [[c.spelling, c.enum_value] for c in cursor.get_children()
                       if c.kind == ci.CursorKind.ENUM_CONSTANT_DECL]

    def walk(cursor):
        for child in cursor.get_children():
            folder = owned(child)
            if folder is None:
                continue
            if child.kind == ci.CursorKind.NAMESPACE:
                if not child.spelling or not HotfixCfg.by_property(child.spelling):
                    continue
                walk(child)
            elif child.kind in (ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL) and child.is_definition():
                visit_class(child, folder.split("/")[0])
            elif child.kind == ci.CursorKind.ENUM_DECL and child.is_definition():
                visit_enum(child)

    walk(unit.cursor)
    write_if_changed(out, json.dumps({"classes": list(classes.values()), "enums": enums}, indent=1))


def forwarded(parameter, kind, name):
    if kind == "RVALUEREFERENCE":
        return f"std::move({name})"
    if kind in ("RECORD", "ELABORATED") and not parameter.endswith("*"):
        return f"script::PassOn({name})"
    return name


def emit(arguments):
    scanned, out_dir, wrap_list, report_file, folders_text, *objects = arguments
    folders = folders_text.split(",")
    data = json.loads(Path(scanned).read_text())
    nm = subprocess.run(["llvm-nm-19", "--defined-only", "--extern-only", "--format=just-symbols", *[o for o in objects if o.endswith(".o")]],
                        check=True, capture_output=True, text=True).stdout
    defined = set(line.strip() for line in nm.splitlines())
    files = {folder: [] for folder in folders}
    registrations = {folder: [] for folder in folders}
    wrapped, missing, total = [], [], 0
    serial = 0
    for cls in data["classes"]:
        folder = cls["folder"] if cls["folder"] in files else folders[0]
        lines = files[folder]
        name = cls["name"]
        entries = []
        for m in cls["methods"]:
            total += 1
            why = m["why"]
            if cls["hidden"] and why not in BODILESS:
                why = f"its class {cls['hidden']}"
            symbols = [m["symbol"]]
            if m["constructor"]:
                # Sorted: the same objects give the same text, and an unchanged file is not compiled again.
                symbols = [s for s in sorted({m["symbol"], m["symbol"].replace("C1E", "C2E", 1)}) if s in defined]
            elif not why and m["symbol"] not in defined:
                why = "no object of the game defines it"
            if not why and not symbols:
                why = "no object of the game defines it"
            if why:
                missing.append(f"{name}::{m['name']}: {why}")
                continue
            serial += 1
            n = serial
            self_type = f"{'const ' if m['const'] else ''}{name}*"
            params = ([] if m["static"] else [f"{self_type} self"]) + \
                [f"std::type_identity_t<{p}> p{i}" for i, p in enumerate(m["parameters"])]
            names = ([] if m["static"] else ["self"]) + [f"p{i}" for i in range(len(m["parameters"]))]
            passed = ([] if m["static"] else ["self"]) + \
                [forwarded(p, k, f"p{i}") for i, (p, k) in enumerate(zip(m["parameters"], m["kinds"]))]
            result = f"std::type_identity_t<{m['result']}>"
            lines.append(f"static script::Slot slot{n};")
            for symbol in symbols:
                lines.append(f'extern "C" {result} __real_{symbol}({", ".join(params)});')
                # What a filled slot does stays out of line, so that an empty one costs a load and a branch.
                slow_params = [f"{self_type} self"] if m["constructor"] else params
                lines.append(f"[[gnu::noinline, gnu::cold]] static {result} run_{symbol}({', '.join(slow_params)}) {{")
                if m["constructor"]:
                    lines.append(f"    script::RunSlot<void>(slot{n}, self);")
                else:
                    lines.append(f"    if (auto result = script::RunSlot<{result}>({', '.join([f'slot{n}'] + names)}))")
                    lines.append(f"        return script::Result<{result}>::Unwrap(*result);")
                    lines.append(f"    return __real_{symbol}({', '.join(passed)});")
                lines.append("}")
                lines.append(f'extern "C" {result} __wrap_{symbol}({", ".join(params)}) {{')
                if m["constructor"]:
                    lines.append(f"    __real_{symbol}({', '.join(passed)});")
                    lines.append(f"    if (slot{n}.function != 0) [[unlikely]]")
                    lines.append(f"        run_{symbol}(self);")
                else:
                    lines.append(f"    if (slot{n}.function != 0) [[unlikely]]")
                    lines.append(f"        return run_{symbol}({', '.join(passed)});")
                    lines.append(f"    return __real_{symbol}({', '.join(passed)});")
                lines.append("}")
                wrapped.append(symbol)
            symbol = symbols[0]
            for via in ("wrap", "real"):
                lines.append(f"static int {via}{n}(script::Stack& stack) {{")
                if m["constructor"]:
                    # A script makes an object of its own, kept while the script holds it; the linker sends the
                    # constructor through its slot like any other call.
                    types = ", ".join([name] + m["parameters"])
                    lines.append(f"    if constexpr (script::Constructible<{types}>) {{")
                    args = []
                    for i, p in enumerate(m["parameters"]):
                        lines.append(f"        auto a{i} = script::Argument<{p}>::Read(stack, {1 + i});")
                        args.append(forwarded(p, m["kinds"][i], f"a{i}") if m["kinds"][i] != "LVALUEREFERENCE"
                                    else f"a{i}")
                    lines.append(f"        script::PushArgument(stack, std::make_shared<{name}>({', '.join(args)}));")
                    lines.append("        return 1;")
                    lines.append("    } else")
                    lines.append('        stack.Fail("a script cannot construct this class");')
                    lines.append("}")
                    continue
                reads = []
                first = 1
                if not m["static"]:
                    lines.append(f"    auto* self = static_cast<{name}*>(stack.ToObject(1, "
                                 f"script::ClassOf<{name}>(), false));")
                    first = 2
                for i, p in enumerate(m["parameters"]):
                    lines.append(f"    auto a{i} = script::Argument<{p}>::Read(stack, {first + i});")
                    reads.append(forwarded(p, m["kinds"][i], f"a{i}") if m["kinds"][i] != "LVALUEREFERENCE"
                                 else f"a{i}")
                call_args = ", ".join(([] if m["static"] else ["self"]) + reads)
                call = f"__{via}_{symbol}({call_args})"
                if m["result"] == "void":
                    lines.append(f"    {call};")
                    lines.append("    return 0;")
                else:
                    lines.append(f"    script::PushArgument(stack, {call});")
                    lines.append("    return 1;")
                lines.append("}")
            entries.append(f'    type.methods["{m["name"]}"].push_back({{"{m["name"]}", &slot{n}, '
                           f'{str(m["static"]).lower()}, {str(m["constructor"]).lower()}, '
                           f'{len(m["parameters"])}, &wrap{n}, &real{n}}});')
        if cls["hidden"]:
            continue
        reg = registrations[folder]
        reg.append("{")
        reg.append(f'    script::ScriptClass& type = registry.AddClass("{name}", typeid({name}));')
        reg.append("    (void)type;")
        if cls["base"]:
            reg.append(f'    type.baseName = "{cls["base"]}";')
            reg.append(f"    type.toBase = [](void* object) -> void* {{ return (std::type_identity_t<{cls['base_type']}>*)"
                       f"(static_cast<{name}*>(object)); }};")
        reg.extend(entries)
        for field in cls["fields"]:
            serial += 1
            tag = f"Field{serial}"
            lines.append(f"struct {tag} {{ friend constexpr auto Member({tag}); }};")
            lines.append(f"template struct Open<{tag}, &{name}::{field}>;")
            reg.append(f'    type.fields["{field}"] = {{[](script::Stack& stack, void* object) {{ '
                       f"script::PushArgument(stack, static_cast<{name}*>(object)->*Member({tag}{{}})); }}, "
                       f"Setter<{name}, {tag}>()}};")
        reg.append("}")
    for folder in folders:
        text = ["// Generated from the game's headers; do not edit.",
                "#include \"script/Umbrella.h\"",
                "#include \"platform/script/ScriptValues.h\"",
                "",
                "#pragma clang diagnostic ignored \"-Wreturn-type-c-linkage\"",
                "#pragma clang diagnostic ignored \"-Wunused-function\"",
                "",
                f"namespace hooks_{folder} {{",
                "template <class Tag, auto Pointer>",
                "struct Open { friend constexpr auto Member(Tag) { return Pointer; } };",
                "template <class Class, class Tag>",
                "constexpr void (*Setter())(script::Stack&, void*, int) {",
                "    using Field = std::remove_reference_t<decltype(std::declval<Class&>().*Member(Tag{}))>;",
                "    if constexpr (std::is_copy_assignable_v<Field> && script::Copyable<Field>::value)",
                "        return [](script::Stack& stack, void* object, int index) {",
                "            static_cast<Class*>(object)->*Member(Tag{}) = script::Value<Field>::Get(stack, index);",
                "        };",
                "    else",
                "        return nullptr;",
                "}",
                *files[folder],
                "",
                "static const bool registered = [] {",
                "    script::Registry& registry = script::Registry::Instance();",
                "    (void)registry;",
                *registrations[folder]]
        if folder == folders[0]:
            for enum, members in data["enums"].items():
                values = ", ".join(f'{{"{m}", {v}}}' for m, v in members)
                text.append(f'    registry.AddEnum("{enum}", {{{values}}});')
        text += ["    return true;", "}();", "", f"}} // namespace hooks_{folder}", ""]
        write_if_changed(Path(out_dir, f"{folder}.cpp"), "\n".join(text))
    write_if_changed(wrap_list, "".join(f"--wrap={s}\n" for s in sorted(set(wrapped))))
    # Declarations without a body of their own (abstract ones, those the compiler writes) have nothing to replace.
    bodiless = [line for line in missing if line.endswith(BODILESS)]
    missing = [line for line in missing if not line.endswith(BODILESS)]
    counted = total - len(bodiless)
    slotted = counted - len(missing)
    share = 100.0 * slotted / max(counted, 1)
    report = [f"script bridge: {slotted} of {counted} methods of the game's classes have a slot ({share:.1f}%); "
              f"{len(bodiless)} declarations have no body to replace"]
    report += [f"  no slot: {line}" for line in missing]
    write_if_changed(report_file, "\n".join(report) + "\n")
    print("\n".join(report))


def main():
    step, *arguments = sys.argv[1:]
    {"scan": scan, "emit": emit}[step](arguments)


if __name__ == "__main__":
    run(main)
