# cmake -DFUZZER=... -DFOUND=folder -DSEEDS=folder -DSEED=n -DRUNS=n -DARTIFACTS=prefix -P run_fuzz.cmake
# One reproducible run of a libFuzzer harness (olza_fuzz): a fixed seed, a fixed number of inputs
# and a fresh folder for what it finds, so that the same code gives the same run on any machine,
# however busy. libFuzzer writes new inputs into its first folder; the seeds are only read.
# The harnesses' scratch devices go to tmpfs where the machine has one: the store flushes each
# write to the disk, which would make a run wait on the disk for every input.
file(REMOVE_RECURSE ${FOUND})
file(MAKE_DIRECTORY ${FOUND})
set(scratch)
if(NOT DEFINED ENV{TMPDIR} AND IS_DIRECTORY /dev/shm)
    set(scratch TMPDIR=/dev/shm)
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${scratch} ${FUZZER} -seed=${SEED} -runs=${RUNS} -timeout=10 -rss_limit_mb=2048 -max_len=65536
            -print_final_stats=1 -artifact_prefix=${ARTIFACTS} ${FOUND} ${SEEDS}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FUZZER} -seed=${SEED} -runs=${RUNS} failed (${status}); the input is saved with "
                        "the prefix ${ARTIFACTS}")
endif()
