/*
 * Joins a randomly drawn surname and given name into one string; the tables are constant, so the
 * two draws alone decide the result.
 */
#include "Survivors/SurvivorNames.h"

#include "engine/core/Random.h"

namespace game {

// The size is fixed at 100, so removing an entry still compiles and leaves a null pointer at the
// end, which Random() would hand to std::string.
const std::array<const char*, 100> SurvivorNames::Surnames = {
    "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
    "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高",
    "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
    "彭", "曾", "萧", "田", "董", "潘", "袁", "蔡", "蒋", "余",
    "叶", "程", "苏", "吕", "魏", "丁", "沈", "任", "姚", "卢",
    "傅", "钟", "姜", "崔", "谭", "陆", "范", "汪", "廖", "石",
    "金", "韦", "贾", "夏", "付", "方", "邹", "熊", "白", "孟",
    "秦", "邱", "侯", "江", "尹", "薛", "闫", "段", "雷", "龙",
    "黎", "史", "陶", "贺", "毛", "郝", "顾", "龚", "邵", "万",
    "覃", "武", "钱", "戴", "严", "欧阳", "莫", "孔", "向", "常",
};

const std::array<const char*, 60> SurvivorNames::Given = {
    "小海", "阿浪", "大鹏", "晓雨", "子涵", "浩然", "思琪", "一帆", "梓轩", "欣怡",
    "宇航", "雨萱", "俊杰", "诗涵", "明远", "嘉怡", "天佑", "若曦", "志强", "美玲",
    "建国", "秀英", "伟", "芳", "磊", "静", "军", "丽", "勇", "艳",
    "杰", "娟", "涛", "敏", "超", "霞", "明", "婷", "刚", "雪",
    "鹏飞", "海燕", "春生", "秋月", "冬冬", "夏至", "远航", "听潮", "望舒", "星河",
    "云帆", "珊瑚", "贝贝", "小渔", "阿岚", "石头", "铁柱", "木木", "安安", "乐乐",
};

std::string SurvivorNames::Random() {
    // Passing the table size relies on Range leaving out its upper bound. Separate statements fix
    // the order of the draws, which one expression would leave unspecified. With s = 95 and g = 0
    // the name is 欧阳小海.
    const int s = engine::Random::Range(0, static_cast<int>(Surnames.size()));
    const int g = engine::Random::Range(0, static_cast<int>(Given.size()));
    return std::string(Surnames[static_cast<size_t>(s)]) + Given[static_cast<size_t>(g)];
}

}  // namespace game
