"""Prints the folder, relative to PREFIX, where Python installs modules for that prefix.

Debian's Python has schemes of its own: /usr/lib/python3/dist-packages for the system's prefix
and /usr/local/lib/python3.X/dist-packages for /usr/local, the folders it searches. Any other
prefix takes the interpreter's standard prefix scheme, as `pip install --prefix` does.
"""
import os
import sys
import sysconfig

prefix = os.path.normpath(sys.argv[1])
schemes = sysconfig.get_scheme_names()
if prefix == "/usr" and "deb_system" in schemes:
    path = sysconfig.get_path("platlib", "deb_system", vars={"base": "/usr", "platbase": "/usr"})
elif prefix == "/usr/local" and "posix_local" in schemes:
    path = sysconfig.get_path("platlib", "posix_local", vars={"base": "/usr", "platbase": "/usr"})
else:
    scheme = "posix_prefix" if os.name == "posix" else "nt"
    path = sysconfig.get_path("platlib", scheme, vars={"base": prefix, "platbase": prefix})
print(os.path.relpath(path, prefix))
