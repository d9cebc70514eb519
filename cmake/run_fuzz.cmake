# cmake -DFUZZER=... -DFOUND=folder -DSEEDS=folder -DSEED=n -DRUNS=n -DMIN_RATE=n -DARTIFACTS=prefix -P run_fuzz.cmake
# One reproducible run of a libFuzzer harness (olza_fuzz): a fixed seed, a fixed number of inputs
# and a fresh folder for what it finds, so that the same code gives the same run on any machine,
# however busy. libFuzzer writes new inputs into its first folder; the seeds are only read.
# The harnesses' scratch devices go to tmpfs where the machine has one: the store flushes each
# write to the disk, which would make a run wait on the disk for every input.
#
# The run reports its rate and memory in one line ("run_fuzz: name: ..."), and fails when it made
# fewer than MIN_RATE inputs per second of the processor time it used (start-up included). That
# rate changes little with the load of the machine; the rate per second of wall time depends on
# the load, so it is only reported. 40 inputs per processor-second are 20 a second on half a core,
# what each of CI's two fuzz runs at a time gets on two cores that something else keeps as busy.
if(NOT DEFINED MIN_RATE)
    set(MIN_RATE 40)
endif()
file(REMOVE_RECURSE ${FOUND})
file(MAKE_DIRECTORY ${FOUND})
set(scratch)
if(NOT DEFINED ENV{TMPDIR} AND IS_DIRECTORY /dev/shm)
    set(scratch TMPDIR=/dev/shm)
endif()
# The output goes to a file, read back for the counts; bash's `time` adds the processor time.
set(log ${ARTIFACTS}output.txt)
string(TIMESTAMP started "%s%f" UTC)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${scratch} bash -c "TIMEFORMAT='run_fuzz: cpu %3U %3S'; time \"$@\"" run_fuzz
            ${FUZZER} -seed=${SEED} -runs=${RUNS} -timeout=10 -rss_limit_mb=2048 -max_len=65536
            -print_final_stats=1 -artifact_prefix=${ARTIFACTS} ${FOUND} ${SEEDS}
    OUTPUT_FILE ${log} ERROR_FILE ${log}
    RESULT_VARIABLE status)
string(TIMESTAMP ended "%s%f" UTC)
file(READ ${log} output)
message("${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FUZZER} -seed=${SEED} -runs=${RUNS} failed (${status}); the input is saved with "
                        "the prefix ${ARTIFACTS}")
endif()

string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" found_units "${output}")
set(units ${CMAKE_MATCH_1})
string(REGEX MATCH "run_fuzz: cpu ([0-9]+)\\.([0-9]+) ([0-9]+)\\.([0-9]+)" found_cpu "${output}")
if(NOT found_units OR NOT found_cpu)
    message(FATAL_ERROR "${FUZZER}: no count of inputs or of processor time in its output")
endif()
# Milliseconds, in integer arithmetic (leading zeros dropped, as math() reads them as octal).
set(user_ms "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
set(system_ms "${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
string(REGEX REPLACE "^0+([0-9])" "\\1" user_ms "${user_ms}")
string(REGEX REPLACE "^0+([0-9])" "\\1" system_ms "${system_ms}")
math(EXPR cpu_ms "${user_ms} + ${system_ms}")
math(EXPR wall_ms "(${ended} - ${started}) / 1000")
if(cpu_ms LESS 1)
    set(cpu_ms 1)
endif()
if(wall_ms LESS 1)
    set(wall_ms 1)
endif()
math(EXPR cpu_rate "${units} * 1000 / ${cpu_ms}")
math(EXPR wall_rate "${units} * 1000 / ${wall_ms}")
# libFuzzer's resident size at its first and last report: what a run's inputs left behind.
string(REGEX MATCHALL "rss: [0-9]+Mb" rss "${output}")
set(memory)
if(rss)
    list(GET rss 0 rss_first)
    list(GET rss -1 rss_last)
    string(REGEX REPLACE "rss: ([0-9]+)Mb" "\\1" rss_first "${rss_first}")
    string(REGEX REPLACE "rss: ([0-9]+)Mb" "\\1" rss_last "${rss_last}")
    set(memory ", memory ${rss_first} to ${rss_last} MB")
endif()
get_filename_component(name ${FUZZER} NAME)
message("run_fuzz: ${name}: ${units} inputs, ${cpu_rate} per processor-second (floor ${MIN_RATE}), "
        "${wall_rate} per second of wall time${memory}")
if(cpu_rate LESS MIN_RATE)
    message(FATAL_ERROR "${name} made ${cpu_rate} inputs per processor-second, fewer than its floor of ${MIN_RATE}")
endif()
