/* The device packages' bytes, taken in whole by the assembler. */
    .section .rodata
    .balign 16
    .globl olza_package_ce5
olza_package_ce5:
    .incbin "ce5.cab"
    .globl olza_package_ce5_end
olza_package_ce5_end:
    .balign 16
    .globl olza_package_ce6
olza_package_ce6:
    .incbin "ce6.cab"
    .globl olza_package_ce6_end
olza_package_ce6_end:
    .section .note.GNU-stack,"",@progbits
