// A shared library that is no plug-in bundle: it exports a function, but none of the entry points.

extern "C" __attribute__((visibility("default"))) int TesselNotABundle(void)
{
    return 1;
}
