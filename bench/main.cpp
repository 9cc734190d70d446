// zorva_bench: see Bench.h for the options and for adding measurements.
#include "Bench.h"

int main(int argc, char** argv)
{
    return zorva::bench::benchMain(argc, argv);
}
