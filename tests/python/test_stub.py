"""halvorin.pyi says what the module has, and help() lists every option."""
import ast
import os
import pydoc

import pytest

import halvorin

STUB = os.environ.get("HALVORIN_PYTHON_STUB") or os.path.join(
    os.path.dirname(halvorin.__file__), "halvorin.pyi")


@pytest.fixture(scope="module")
def stub():
    with open(STUB, encoding="utf-8") as f:
        return ast.parse(f.read())


def definitions(body):
    """Names defined in a module or class body: functions, classes and annotated names."""
    names = {}
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = node
    return names


def public(names):
    return {n for n in names if not n.startswith("_")}


def signature_of(function):
    """The signature a pybind11 function states on its docstring's first line, as a stub's."""
    first_line = function.__doc__.splitlines()[0]
    return ast.parse(f"def {first_line}: ...").body[0]


def test_the_stub_names_what_the_module_has(stub):
    in_stub = definitions(stub.body)
    assert public(in_stub) == public(vars(halvorin))


def test_draw_has_the_stubs_signature(stub):
    in_stub = definitions(stub.body)["draw"]
    in_module = signature_of(halvorin.draw)
    assert ast.dump(in_module.args) == ast.dump(in_stub.args)
    assert ast.dump(in_module.returns) == ast.dump(in_stub.returns)


def test_the_image_has_the_stubs_members(stub):
    members = definitions(definitions(stub.body)["Image"].body)
    assert public(members) == public(dir(halvorin.Image))
    for name, node in members.items():
        attribute = getattr(halvorin.Image, name)
        if isinstance(attribute, property):
            continue
        if name.startswith("_"):
            continue
        # pybind11's signature names the parameters the stub names.
        stated = [a.arg for a in signature_of(attribute).args.args]
        assert stated == [a.arg for a in node.args.args], name


def test_the_classes_have_the_stubs_fields(stub):
    classes = definitions(stub.body)
    error = halvorin.Error(5, "Halvorin", "Invalid procedure call")
    assert public(definitions(classes["Error"].body)) == public(vars(error))
    warning = halvorin.HalvorinWarning("message", "not_scannable")
    assert public(definitions(classes["HalvorinWarning"].body)) == public(vars(warning))
    symbology = definitions(classes["Symbology"].body)
    members = {n for n, node in symbology.items() if isinstance(node, ast.AnnAssign)}
    assert public(members) == set(halvorin.Symbology.__members__)
    assert public(symbology) - public(members) <= public(dir(halvorin.Symbology))


def test_help_lists_every_option_with_its_default(stub):
    text = pydoc.render_doc(halvorin.draw, renderer=pydoc.plaintext)
    options = definitions(stub.body)["draw"].args
    assert len(options.kwonlyargs) == len(options.kw_defaults) > 0
    for argument, default in zip(options.kwonlyargs, options.kw_defaults):
        assert f"  {argument.arg} ({ast.unparse(argument.annotation)}, default " \
               f"{ast.unparse(default)}): " in text
