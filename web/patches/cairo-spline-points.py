#!/usr/bin/env python3
"""Cairo 1.16 hands two-argument line_to functions to its spline decomposer, which calls
them with three (point and tangent). Native ABIs ignore the extra argument; WebAssembly
traps on the mismatched indirect call. Each gets a three-argument wrapper."""
import re
import sys

src = sys.argv[1]

WRAPPER = """
static cairo_status_t
{name}_spline_point (void *closure, const cairo_point_t *point, const cairo_slope_t *tangent)
{{
    (void) tangent;
    return {body};
}}
"""


def patch(path, targets):
    with open(path) as f:
        text = f.read()
    if "_spline_point (void *closure" in text:
        return
    for name in targets:
        cast = re.compile(r"\(cairo_spline_add_point_func_t\)\s*" + re.escape(name) + r"\b")
        first = cast.search(text)
        if not first:
            sys.exit(f"{path}: no cast of {name}")
        # After the end of the function before the first use.
        at = text.rfind("\n}\n", 0, first.start()) + 3
        text = text[:at] + WRAPPER.format(name=name, body=f"{name} (closure, point)") + text[at:]
        text = cast.sub(f"{name}_spline_point", text)
    with open(path, "w") as f:
        f.write(text)


patch(f"{src}/cairo-path-fill.c", ["_cairo_filler_line_to"])
patch(f"{src}/cairo-path-in-fill.c", ["_cairo_in_fill_line_to"])
patch(f"{src}/cairo-path-stroke-traps.c", ["line_to_dashed"])
patch(f"{src}/cairo-path-stroke.c", ["_cairo_stroker_line_to_dashed", "_cairo_stroker_line_to"])

# A line_to of the caller's: the wrapper gets the record that holds it.
path = f"{src}/cairo-path-fixed.c"
with open(path) as f:
    text = f.read()
if "_cpf_spline_point" not in text:
    use = re.compile(r"\(cairo_spline_add_point_func_t\)cpf->line_to,\s*cpf->closure,")
    if not use.search(text):
        sys.exit(f"{path}: no cast of cpf->line_to")
    at = text.index("static cairo_status_t\n_cpf_curve_to")
    wrapper = ("static cairo_status_t\n_cpf_spline_point (void *closure, const cairo_point_t *point, "
               "const cairo_slope_t *tangent)\n{\n    cpf_t *cpf = closure;\n    (void) tangent;\n"
               "    return cpf->line_to (cpf->closure, point);\n}\n\n")
    text = text[:at] + wrapper + text[at:]
    text = use.sub("_cpf_spline_point, cpf,", text)
    with open(path, "w") as f:
        f.write(text)
