// The data-block functions of the work records.

#include "libs/pointstore/chains.h"
#include "libs/pointstore/data_run.h"
#include "libs/pointstore/node_io.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_state.h"

namespace olza::pointstore {
namespace {

// A null buffer is accepted only for length 0, and a negative length never. The callers cast the
// length to size_t, where -1 would become a huge count.
bool valid_buffer(int length, const void* bytes) {
    return length >= 0 && (bytes || length == 0);
}

// Only kind, offset and length are filled in. The template then goes to link_at_end or
// link_before, which give it its place in the owner's chain.
Node block_template(int32_t offset, int32_t length) {
    Node n{};
    n.kind = kBlockNode;
    n.f[block_field::offset] = offset;
    n.f[block_field::length] = length;
    return n;
}

// One JDbData0get step on an open work record.
bool get_block(NodeIo& io, int* data, int length, void* buffer) {
    auto block = io.read(*data);
    // The length must equal the stored one: asking for 40 bytes of a 48-byte block fails instead
    // of returning part of it.
    if (!block || block->kind != kBlockNode || block->f[block_field::length] != length)
        return false;
    if (!io.read_data(block->f[block_field::offset], buffer, static_cast<size_t>(length)))
        return false;
    // *data moves on only after both the read and the step have succeeded, so after a failure it
    // still names the block that failed.
    int32_t next = block->f[block_field::next];
    if (!io.step(&CacheSlot::data_walk, *data, next))
        return false;
    *data = next;
    return true;
}

} // namespace

// Reads up to `count` blocks of one length back to back into `buffer` and returns how many it got.
// With length 48, the third block lands at byte 96. A chain of 3 blocks read with count 10 returns
// 3 and leaves *data at -1; any other *data after a short run names the block that could not be
// read. -1 is returned only for bad arguments.
int read_data_run(int part, int slot, int* data, int length, int count, void* buffer) {
    if (!data || !valid_slot(slot) || count < 0 || !valid_buffer(length, buffer))
        return -1;
    NodeIo io(part, slot);
    auto* out = static_cast<char*>(buffer);
    int read = 0;
    while (read < count && *data != -1 &&
           get_block(io, data, length, out + static_cast<size_t>(read) * length))
        ++read;
    return read;
}

} // namespace olza::pointstore

using namespace olza::pointstore;

extern "C" {

int JDbData0limit(void) {
    return 1000;
}

// Tells failure and emptiness apart through *data, though both return -1: it stays 0 when the slot
// is bad or the node cannot be read or own blocks, and becomes -1 when the owner has no blocks. 0
// is the root's index, so it never names a block.
int JDbData0top(int part, int node, int slot, int* data) {
    if (!data)
        return -1;
    *data = 0;
    if (!valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    auto owner = io.read(node);
    if (!owner || !owner_kind(*owner))
        return -1;
    *data = owner->f[first_data_field(*owner)];
    return *data == -1 ? -1 : 0;
}

static int add_block(int part, int node, int slot, int* data, int length, const void* bytes) {
    if (!data || !valid_slot(slot) || !valid_buffer(length, bytes))
        return -1;
    NodeIo io(part, slot);
    io.defer_flushes();
    auto owner = io.read(node);
    if (!owner || !owner_kind(*owner))
        return -1;
    // The bytes go in first because the new entry needs their offset. If the append fails, the
    // chain has not been touched.
    auto offset = io.append_data(bytes, static_cast<size_t>(length));
    if (!offset)
        return -1;
    auto added = link_at_end(io, data_chain(node, *owner), block_template(*offset, length), kBlockNode);
    if (!added || !io.commit())
        return -1;
    *data = *added;
    return 0;
}

int JDbData0add(int part, int node, int slot, int* data, int length, const void* bytes) {
    return store_call([&] { return add_block(part, node, slot, data, length, bytes); });
}

// *data names the block to insert before and, on success, is changed to the new block. On failure
// it keeps its value.
static int insert_block(int part, int node, int slot, int* data, int length, const void* bytes) {
    if (!data || !valid_slot(slot) || !valid_buffer(length, bytes))
        return -1;
    NodeIo io(part, slot);
    io.defer_flushes();
    // Both the block and its owner are checked before anything is appended, so a wrong index adds
    // nothing to the data file.
    auto before = io.read(*data);
    if (!before || before->kind != kBlockNode)
        return -1;
    auto owner = io.read(node);
    if (!owner || !owner_kind(*owner))
        return -1;
    auto offset = io.append_data(bytes, static_cast<size_t>(length));
    if (!offset)
        return -1;
    auto added = link_before(io, data_chain(node, *owner), *data, *before, block_template(*offset, length),
                             kBlockNode);
    if (!added || !io.commit())
        return -1;
    *data = *added;
    return 0;
}

int JDbData0ins(int part, int node, int slot, int* data, int length, const void* bytes) {
    return store_call([&] { return insert_block(part, node, slot, data, length, bytes); });
}

// Takes the entry out of its owner's chain. The block's bytes in the data file are not touched
// here.
static int delete_block(int part, int node, int slot, int data) {
    if (!valid_slot(slot))
        return -1;
    NodeIo io(part, slot);
    io.defer_flushes();
    auto entry = io.read(data);
    if (!entry || entry->kind != kBlockNode)
        return -1;
    auto owner = io.read(node);
    if (!owner || !owner_kind(*owner))
        return -1;
    return unlink(io, data_chain(node, *owner), data, *entry, kBlockNode) && io.commit() ? 0 : -1;
}

int JDbData0del(int part, int node, int slot, int data) {
    return store_call([&] { return delete_block(part, node, slot, data); });
}

// The node argument is ignored: the block is found by its index alone. On success *data has moved
// to the next block, so a caller that wants to put the same block back must have kept the index it
// passed in.
int JDbData0get(int part, int, int slot, int* data, int length, void* buffer) {
    if (!data || !valid_slot(slot) || !valid_buffer(length, buffer))
        return -1;
    NodeIo io(part, slot);
    return get_block(io, data, length, buffer) ? 0 : -1;
}

static int put_block(int part, int, int slot, int* data, int length, const void* bytes) {
    if (!data || !valid_slot(slot) || !valid_buffer(length, bytes))
        return -1;
    NodeIo io(part, slot);
    io.defer_flushes();
    auto block = io.read(*data);
    if (!block || block->kind != kBlockNode)
        return -1;
    // Equal lengths are overwritten where they lie and the entry stays as it is. A 48-byte block
    // given 60 bytes takes the other branch, since writing in place would run 12 bytes into
    // whatever follows it.
    if (block->f[block_field::length] == length) {
        if (!io.rewrite_data(block->f[block_field::offset], bytes, static_cast<size_t>(length)))
            return -1;
    } else {
        // Another length goes to the end of the data file; the entry then points there.
        auto offset = io.append_data(bytes, static_cast<size_t>(length));
        if (!offset)
            return -1;
        // Starts from a copy of the entry so that its links survive; only offset and length
        // change.
        Node now = *block;
        now.f[block_field::offset] = *offset;
        now.f[block_field::length] = length;
        if (!io.write(*data, *block, now) || !io.commit())
            return -1;
    }
    // The link read at the start is still good, as neither branch changes it. A put moves *data on
    // just as a get does.
    int32_t next = block->f[block_field::next];
    if (!io.step(&CacheSlot::data_walk, *data, next))
        return -1;
    *data = next;
    return 0;
}

int JDbData0put(int part, int node, int slot, int* data, int length, const void* bytes) {
    return store_call([&] { return put_block(part, node, slot, data, length, bytes); });
}

int JDbData0cnt(int part, int node, int slot) {
    return count_chain(part, node, slot, false);
}

} // extern "C"
